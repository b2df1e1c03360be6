// Every language's captions inside their controls: no label, button or switch of the main window,
// the file information window or the cropping dialog shows a cut text, with the longest device
// names in the device label.

#include "app/ApplyLanguage.h"
#include "app/CropWindow.h"
#include "app/FileInfoWindow.h"
#include "lang/LanguageCodes.h"
#include "tests/gui/GuiFixture.h"

#include <QStyle>
#include <QStyleOptionButton>

using namespace vireo;
using namespace vireo::test;

namespace {

// The room a control gives its text, and the ink of that text in the control's font.
struct Fit {
    int room = 0;
    int text = 0;
};

std::optional<Fit> fitOf(QWidget* w) {
    const QFontMetrics metrics(w->font());
    const auto ink = [&](const QString& text) { return metrics.tightBoundingRect(text).width(); };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        int widest = 0;
        for (const QString& line : label->text().split(u'\n'))
            widest = std::max(widest, ink(line));
        return Fit{label->contentsRect().width() - 2 * label->margin(), widest};
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(w))
        return Fit{w->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, w).width(),
                   ink(button->text())};
    if (!qobject_cast<QPushButton*>(w))
        return std::nullopt;
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return Fit{w->style()->subElementRect(QStyle::SE_PushButtonContents, &option, w).width() - icon,
               ink(QString(button->text()).remove(u'&'))};
}

// "Label9: Select Your ... series (341 > 337)" for each control whose text is cut.
QStringList cutTexts(QWidget* window) {
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->objectName().startsWith(QLatin1String("StatusBar1")))
            continue;
        const std::optional<Fit> fit = fitOf(w);
        if (fit && fit->text > fit->room) {
            const auto* label = qobject_cast<QLabel*>(w);
            cut << QStringLiteral("%1: %2 (%3 > %4)")
                       .arg(w->objectName(),
                            label ? label->text() : qobject_cast<QAbstractButton*>(w)->text())
                       .arg(fit->text)
                       .arg(fit->room);
        }
    }
    return cut;
}

} // namespace

class TextFit : public GuiFixture {};

TEST_F(TextFit, NoLanguageCutsATextOfTheMainWindowAndItsDialogs) {
    for (const QString& code : chooserCodes()) {
        if (code == QLatin1String("test"))
            continue;
        SCOPED_TRACE(code.toStdString());
        changeInterfaceLanguage(*m_windows, *m_store, m_workDir, code);
        // The longest names of the catalogue follow the device label's prefix.
        for (const char* device : {"Archos AV100/AV300 series", "Gemsoc Media Jukebox"}) {
            chooseDevice(device);
            EXPECT_EQ(cutTexts(main()).join(u'\n').toStdString(), "") << device;
        }
        chooseSource({local("one.avi")});
        control<QPushButton>("dxButton17")->click();
        TForm7* info = m_windows->form7.get();
        ASSERT_TRUE(info->isVisible());
        EXPECT_EQ(cutTexts(info).join(u'\n').toStdString(), "");
        info->close();
        TForm10* crop = m_windows->form10.get();
        control<QPushButton>("dxButton18")->click();
        ASSERT_TRUE(crop->isVisible());
        EXPECT_EQ(cutTexts(crop).join(u'\n').toStdString(), "");
        crop->close();
        ASSERT_TRUE(waitFor([&] { return main()->isEnabled(); }));
    }
}
