#include "app/ElidedField.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vireo {

namespace {

// QLineEdit keeps this many pixels between its contents' edge and the text.
constexpr int kHorizontalMargin = 2;

} // namespace

ElidedField::ElidedField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, &ElidedField::refreshHint);
}

QRect ElidedField::textRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins())
        .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

QString ElidedField::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

void ElidedField::refreshHint() {
    setToolTip(shownText() == text() ? QString() : text());
    update();
}

void ElidedField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    refreshHint();
}

void ElidedField::paintEvent(QPaintEvent* event) {
    // With the focus the field scrolls as any other, so that the end can be reached by keys.
    if (hasFocus() || shownText() == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace vireo
