#include "app/FitTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

namespace vireo {

namespace {

constexpr int kSmallestPixelSize = 9;
constexpr char kOwnPixelSize[] = "vireo.ownPixelSize";
constexpr char kOwnWidth[] = "vireo.ownWidth";

// The width the text needs inside the control with the control's current font.
int needed(QWidget* w) {
    const QFontMetrics metrics(w->font());
    if (auto* label = qobject_cast<QLabel*>(w))
        return metrics.horizontalAdvance(label->text()) + 2 * label->frameWidth() +
               label->contentsMargins().left() + label->contentsMargins().right() + 2;
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return metrics.horizontalAdvance(box->text()) + 24;
    auto* button = qobject_cast<QAbstractButton*>(w);
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return metrics.horizontalAdvance(button->text()) + icon + 12;
}

// Up to the nearest sibling that shares the control's row, or the parent's edge.
int room(QWidget* w) {
    int right = w->parentWidget()->width() - 4;
    const QRect g = w->geometry();
    for (QObject* object : w->parentWidget()->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || other == w || other->isWindow() || !other->isVisibleTo(w->parentWidget()))
            continue;
        const QRect o = other->geometry();
        if (o.left() > g.left() && o.top() < g.bottom() && o.bottom() > g.top())
            right = std::min(right, o.left() - 4);
    }
    return right - g.left();
}

void fit(QWidget* w) {
    // Always from the window definition's size, so that a shorter text gets its font back.
    if (!w->property(kOwnPixelSize).isValid()) {
        w->setProperty(kOwnPixelSize, QFontInfo(w->font()).pixelSize());
        w->setProperty(kOwnWidth, w->width());
    }
    QFont font = w->font();
    font.setPixelSize(w->property(kOwnPixelSize).toInt());
    w->setFont(font);
    const int ownWidth = w->property(kOwnWidth).toInt();
    int width = ownWidth;
    // Right-aligned captions end at their figure: they do not grow.
    const auto* label = qobject_cast<QLabel*>(w);
    const bool growsRight = !label || !(label->alignment() & Qt::AlignRight);
    if (growsRight && !qobject_cast<QPushButton*>(w))
        width = std::max(ownWidth, std::min(needed(w), room(w)));
    w->resize(width, w->height());
    while (needed(w) > width && font.pixelSize() > kSmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        w->setFont(font);
    }
}

} // namespace

void fitText(QWidget* control) {
    fit(control);
}

void fitTexts(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()))
            continue;
        if (!label && (!qobject_cast<QAbstractButton*>(w) || qobject_cast<QToolButton*>(w)))
            continue;
        // Buttons that show only a picture, and the window's own status strip, have nothing to fit.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text().isEmpty())
            continue;
        if (w->objectName().startsWith(QLatin1String("StatusBar1")))
            continue;
        fit(w);
    }
}

} // namespace vireo
