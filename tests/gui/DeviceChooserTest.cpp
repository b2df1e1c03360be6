// The device chooser: its pages of pictures, a click that makes a device the current one (as
// `vireo-cli --device` does, remembered for the terminal too), the first run opening it by
// itself and "Don't show this message again" deciding the next start.

#include "app/ApplyLanguage.h"
#include "app/DeviceChooser.h"
#include "tests/gui/GuiFixture.h"
#include "tests/helpers/RunProgram.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QToolButton>

using namespace vireo;
using namespace vireo::test;

class DeviceChooser : public GuiFixture {
  protected:
    TForm11* chooser() const { return m_windows->form11.get(); }
    QCheckBox* dontShowAgain() const { return chooser()->findChild<QCheckBox*>("dxCheckbox5"); }

    ValueStore settingsStore() const { return ValueStore(ValueStore::defaultFilePath()); }
    bool seen() const {
        return settingsStore().valueExists("Software\\Razarora\\Vireo", "SeenDeviceWarning");
    }

    // A new start of the program on the same home.
    void restart() {
        closeWindows();
        openWindows();
    }
};

TEST_F(DeviceChooser, APictureMakesItsDeviceTheCurrentOneAsTheTerminalsChoiceDoes) {
    chooseDevice("PDA");
    chooseSource({local("one.avi")});
    ASSERT_FALSE(main()->nextTask().sourceField.isEmpty());
    m_messages.clear();

    control<QToolButton>("futureImage1")->click();
    ASSERT_TRUE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled()); // opened from the device button
    EXPECT_FALSE(chooser()->showsArchosPage());
    const QList<QToolButton*> first = chooser()->shownPictures();
    ASSERT_EQ(first.size(), 9);
    EXPECT_EQ(chooser()->size(), QSize(610, 163));
    for (QToolButton* picture : first) {
        EXPECT_TRUE(picture->isVisible());
        EXPECT_FALSE(picture->icon().isNull()) << picture->toolTip().toStdString();
    }
    // Hovering names the device in the title.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(first[7], &enter);
    EXPECT_TRUE(chooser()->windowTitle().endsWith(" iRiver H340"));

    first[7]->click();
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    const SettingsModel& s = main()->settings();
    EXPECT_EQ(s.device(), "iRiver H340");
    EXPECT_TRUE(s.isOn(Switch::XviD));
    EXPECT_FALSE(s.isEnabled(Switch::XviD));
    EXPECT_EQ(main()->nextTask().sourceField, ""); // the choice clears the sources
    EXPECT_TRUE(control<QLabel>("Label9")->text().endsWith(" iRiver H340"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], "Vireo: " + main()->texts().Lang_DeviceDimensions + " 220x176");

    // The terminal takes the choice up as it takes up its own --device.
    closeWindows();
    const ProgramResult cli =
        vireoCli({"add", local("one.avi"), "--list", out("list.vireo"), "-o", out("one_x.avi")});
    EXPECT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_TRUE(cli.out.contains("Device: iRiver H340")) << cli.out.toStdString();
}

TEST_F(DeviceChooser, TheArchosPictureTurnsToTheModelsPage) {
    chooseDevice("PDA");
    control<QToolButton>("futureImage1")->click();
    chooser()->shownPictures()[5]->click();
    ASSERT_TRUE(chooser()->isVisible());
    ASSERT_TRUE(chooser()->showsArchosPage());
    EXPECT_EQ(chooser()->size(), QSize(868, 300));
    const QList<QToolButton*> models = chooser()->shownPictures();
    ASSERT_EQ(models.size(), 4);
    for (QToolButton* picture : models)
        EXPECT_FALSE(picture->icon().isNull());
    // Not a device yet: the current one stays, the store names the family's default.
    EXPECT_EQ(main()->settings().device(), "PDA");
    EXPECT_EQ(settingsStore().readString("Software\\Razarora\\Vireo", "Device"),
              QString("Archos AV100/AV300 series"));

    models[0]->click();
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->settings().device(), "Archos JBMM10/20 series");
    EXPECT_EQ(main()->settings().lMax(), 352);

    // Opened again, it starts on the first page.
    control<QToolButton>("futureImage1")->click();
    EXPECT_FALSE(chooser()->showsArchosPage());
    chooser()->close();
}

TEST_F(DeviceChooser, TheModelsPageNamesEachModelAndLeadsBack) {
    chooseDevice("PDA");
    const auto openModels = [&] {
        control<QToolButton>("futureImage1")->click();
        chooser()->shownPictures()[5]->click();
        ASSERT_TRUE(chooser()->showsArchosPage());
    };
    openModels();
    // Every model's name can be read under its picture, inside the window.
    const QList<QToolButton*> models = chooser()->shownPictures();
    const char* const names[] = {"Archos JBMM10/20 series", "Archos AV100/AV300 series",
                                 "Archos AV400 series", "Archos Gmini400"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        auto* name = chooser()->findChild<QLabel*>(QStringLiteral("ArchosName%1").arg(i + 1));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->text(), names[i]);
        EXPECT_GE(name->width(), name->sizeHint().width()); // not cut off
        EXPECT_GE(name->y(), models[i]->geometry().bottom());
        EXPECT_EQ(name->geometry().center().x(), models[i]->geometry().center().x());
        EXPECT_TRUE(chooser()->rect().contains(name->geometry()));
        EXPECT_FALSE(name->geometry().intersects(dontShowAgain()->geometry()));
    }

    // Escape goes back to all the devices first, and closes only from there.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chooser(), &escape);
    ASSERT_TRUE(chooser()->isVisible());
    EXPECT_FALSE(chooser()->showsArchosPage());
    EXPECT_EQ(chooser()->size(), QSize(610, 163));
    EXPECT_EQ(chooser()->shownPictures().size(), 9);
    for (QToolButton* picture : chooser()->shownPictures())
        EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(chooser()->findChild<QLabel*>("ArchosName1")->isVisible());
    EXPECT_EQ(main()->settings().device(), "PDA");

    // The back arrow does the same; a picture of the first page still chooses.
    chooser()->shownPictures()[5]->click();
    auto* back = chooser()->findChild<QToolButton*>("ArchosBack");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->toolTip(), chooser()->windowTitle().trimmed());
    back->click();
    EXPECT_FALSE(chooser()->showsArchosPage());
    EXPECT_FALSE(back->isVisible());
    chooser()->shownPictures()[7]->click();
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_EQ(main()->settings().device(), "iRiver H340");

    // On the first page Escape closes as before, and the main window is back.
    control<QToolButton>("futureImage1")->click();
    QKeyEvent escapeAgain(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chooser(), &escapeAgain);
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(DeviceChooser, BackFromTheModelsTheTitleIsTheChoosersOwnAgain) {
    // The language file's title differs from the hover prefix ("Lang_DeviceType").
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "en");
    chooseDevice("PDA");
    control<QToolButton>("futureImage1")->click();
    const QString own = chooser()->windowTitle();
    ASSERT_EQ(own, "Select your target device");
    const auto hover = [](QWidget* picture) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(picture, &enter);
    };
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const std::function<void()> waysBack[] = {
        [&] { QApplication::sendEvent(chooser(), &escape); },
        [&] { chooser()->findChild<QToolButton*>("ArchosBack")->click(); },
    };
    for (const auto& goBack : waysBack) {
        hover(chooser()->shownPictures()[5]);
        EXPECT_TRUE(chooser()->windowTitle().endsWith(" Archos"));
        chooser()->shownPictures()[5]->click();
        ASSERT_TRUE(chooser()->showsArchosPage());
        hover(chooser()->shownPictures()[1]);
        EXPECT_TRUE(chooser()->windowTitle().endsWith(" Archos AV100/AV300 series"));
        goBack();
        EXPECT_FALSE(chooser()->showsArchosPage());
        EXPECT_EQ(chooser()->windowTitle(), own);
    }
    // A new language's title is the one shown from then on.
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "fr");
    hover(chooser()->shownPictures()[0]);
    chooser()->close();
    control<QToolButton>("futureImage1")->click();
    EXPECT_EQ(chooser()->windowTitle(), QString::fromUtf8("Choisissez votre matériel"));
    chooser()->close();
}

TEST_F(DeviceChooser, TheFirstRunOpensItByItselfUntilTheSwitchIsLeftTicked) {
    settingsStore().deleteValue("Software\\Razarora\\Vireo", "SeenDeviceWarning");
    restart();
    ASSERT_TRUE(waitFor([&] { return chooser()->isVisible(); }, 5000));
    EXPECT_FALSE(main()->isEnabled());
    EXPECT_TRUE(dontShowAgain()->isChecked());
    chooser()->shownPictures()[1]->click(); // PDA
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->settings().device(), "PDA");
    EXPECT_TRUE(seen());

    restart();
    QTest_wait(1000);
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled());

    // Unticked from the device button and closed: the next start asks again.
    control<QToolButton>("futureImage1")->click();
    EXPECT_TRUE(dontShowAgain()->isChecked());
    dontShowAgain()->click();
    chooser()->close();
    EXPECT_FALSE(seen());
    EXPECT_TRUE(main()->isEnabled());
    restart();
    ASSERT_TRUE(waitFor([&] { return chooser()->isVisible(); }, 5000));
    // Closed with the window's close box, the main window is back.
    chooser()->close();
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->settings().device(), "PDA");
}
