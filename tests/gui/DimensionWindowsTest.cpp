// The dimension dialogs over real clips, opened from the main window's "Changer": the positions
// and preview each device's dialog opens on, half and full size, the lock, Apply (rounded to 16
// where the device needs it) and every way out giving the main window back.

#include "app/DimensionWindows.h"
#include "app/ApplyLanguage.h"
#include "app/DeviceChooser.h"
#include "app/VideoWindow.h"
#include "tests/gui/GuiFixture.h"

#include <QKeyEvent>
#include <QSlider>

using namespace vireo;
using namespace vireo::test;

class DimensionWindows : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        makeClip("cif.avi", 6, "352x288");
    }

    TForm3* handheld() const { return m_windows->form3.get(); }
    TForm9* screen() const { return m_windows->form9.get(); }

    template <typename W> W* part(DimensionWindow* dialog, const char* name) const {
        W* w = dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The device chosen, the clip analysed, "Changer" clicked: the dialog plays the clip.
    DimensionWindow* openOn(const char* device, const QString& source, int seconds) {
        chooseDevice(device);
        chooseSource({source});
        control<QPushButton>("dxButton6")->click();
        DimensionWindow* dialog = dimensionStyleFor(device) == DimensionStyle::Screen
                                      ? static_cast<DimensionWindow*>(screen())
                                      : handheld();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(main()->isEnabled());
        EXPECT_TRUE(waitFor([&] { return dialog->trackBar()->maximum() == seconds; }, 15000));
        return dialog;
    }

    // What the dialog shows: the two values and the preview's rectangle.
    struct Shown {
        QString width, height;
        QRect preview;
    };
    Shown shown(DimensionWindow* dialog) const {
        return {part<QLabel>(dialog, "Label1")->text(), part<QLabel>(dialog, "Label2")->text(),
                dialog->videoWindow()->geometry()};
    }
};

TEST_F(DimensionWindows, EachDeviceOpensOnItsOutputSizeWithThePreviewInTheScreen) {
    struct Case {
        const char* device;
        const char* clip;
        int seconds;
        int widthPosition, heightPosition;
        const char *width, *height;
        QRect preview;
    };
    const Case cases[] = {
        // The PDA's maxima, the preview filling the handheld's screen.
        {"PDA", "one.avi", 15, 80, 60, "320", "240", {130, 71, 320, 240}},
        // 220 x 164 on the iRiver: 55 x 400 div 68 = 323 wide at 129, 41 x 400 div 68 = 241.
        {"iRiver H340", "one.avi", 15, 55, 41, "220", "164", {129, 71, 323, 241}},
        // The monitor in steps of 16.
        {"PC", "cif.avi", 6, 22, 18, "352", "288", {164, 92, 352, 288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        DimensionWindow* dialog = openOn(c.device, local(c.clip), c.seconds);
        EXPECT_EQ(part<QSlider>(dialog, "TrackBar1")->value(), c.widthPosition);
        EXPECT_EQ(part<QSlider>(dialog, "TrackBar2")->value(), c.heightPosition);
        const Shown s = shown(dialog);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.preview, c.preview);
        // The source plays in the preview.
        EXPECT_TRUE(waitFor([&] { return !dialog->videoWindow()->picture().isNull(); }));
        EXPECT_TRUE(dialog->videoWindow()->playback().isPlaying());
        part<QPushButton>(dialog, "dxButton3")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(main()->isEnabled());
    }
}

TEST_F(DimensionWindows, HalfSizeFullSizeAndTheLockAndTheHotSpots) {
    DimensionWindow* dialog = openOn("PDA", local("one.avi"), 15);
    auto* width = part<QSlider>(dialog, "TrackBar1");
    auto* height = part<QSlider>(dialog, "TrackBar2");
    auto* halfOrFull = part<QPushButton>(dialog, "dxButton2");
    EXPECT_EQ(halfOrFull->text(), "Half size");
    halfOrFull->click();
    EXPECT_EQ(shown(dialog).width, "160");
    EXPECT_EQ(shown(dialog).height, "120");
    EXPECT_EQ(shown(dialog).preview, QRect(210, 131, 160, 120));
    EXPECT_EQ(halfOrFull->text(), "Full size");
    halfOrFull->click();
    EXPECT_EQ(shown(dialog).width, "320");

    // Locked at 320 x 240: the width to 40 takes the height to 30.
    part<QCheckBox>(dialog, "dxCheckbox1")->click();
    width->setValue(40);
    EXPECT_EQ(height->value(), 30);
    EXPECT_EQ(shown(dialog).height, "120");
    part<QCheckBox>(dialog, "dxCheckbox1")->click();

    // The pad: left, right, up, down step the bars; the middle pauses and plays.
    const std::pair<const char*, QPair<int, int>> pad[] = {
        {"Image2", {39, 30}}, {"Image3", {40, 30}}, {"Image4", {40, 31}}, {"Image5", {40, 30}}};
    for (const auto& [zone, positions] : pad) {
        part<QPushButton>(dialog, zone)->click();
        EXPECT_EQ(width->value(), positions.first) << zone;
        EXPECT_EQ(height->value(), positions.second) << zone;
    }
    ASSERT_TRUE(dialog->videoWindow()->playback().isPlaying());
    part<QPushButton>(dialog, "Image6")->click();
    EXPECT_FALSE(dialog->videoWindow()->playback().isPlaying());
    part<QPushButton>(dialog, "Image6")->click();
    EXPECT_TRUE(dialog->videoWindow()->playback().isPlaying());

    // Cancel keeps the output size.
    part<QPushButton>(dialog, "dxButton3")->click();
    EXPECT_EQ(main()->settings().vidL(), "320");
    EXPECT_EQ(main()->settings().vidH(), "240");
}

TEST_F(DimensionWindows, ApplyStoresTheSizeRoundedTo16OnTheArchosThatNeedIt) {
    struct Case {
        const char* device;
        int widthPosition, heightPosition;
        const char* size;
    };
    const Case cases[] = {{"Archos JBMM10/20 series", 83, 63, "336x256"},
                          {"Archos AV300 series", 83, 63, "332x252"},
                          {"PC", 20, 13, "320x208"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        DimensionWindow* dialog = openOn(c.device, local("cif.avi"), 6);
        part<QSlider>(dialog, "TrackBar1")->setValue(c.widthPosition);
        part<QSlider>(dialog, "TrackBar2")->setValue(c.heightPosition);
        part<QPushButton>(dialog, "dxButton1")->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(main()->isEnabled());
        const SettingsModel& s = main()->settings();
        EXPECT_EQ(s.vidL() + 'x' + s.vidH(), c.size);
        EXPECT_EQ(s.hauteur(), s.vidH());
        EXPECT_TRUE(control<QLabel>("Label7")->text().endsWith(" : " + QString(c.size)));
    }
}

TEST_F(DimensionWindows, EveryWayOutGivesTheMainWindowBack) {
    // No source: the message, no dialog, the main window still enabled.
    control<QPushButton>("dxButton6")->click();
    EXPECT_FALSE(handheld()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], "Vireo: " + main()->texts().Lang_EmptyField);

    const std::function<void(DimensionWindow*)> ways[] = {
        [](DimensionWindow* d) { d->close(); },
        [](DimensionWindow* d) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d, &escape);
        },
        [](DimensionWindow* d) { d->apply(); },
    };
    for (const auto& way : ways) {
        DimensionWindow* dialog = openOn("PC", local("cif.avi"), 6);
        way(dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(main()->isEnabled());
        EXPECT_FALSE(dialog->videoWindow()->playback().isOpen());
    }

    // A source the player cannot open is said so; closing still gives the window back.
    const QString noise = out("noise.avi");
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(50000, '\x5a'));
    file.close();
    m_messages.clear();
    main()->nextTask().sourceField = noise;
    control<QPushButton>("dxButton6")->click();
    ASSERT_TRUE(screen()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 10000));
    EXPECT_TRUE(m_messages[0].startsWith("Vireo: No suitable codec found"));
    screen()->close();
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(DimensionWindows, TheLanguageFileNamesTheirControlsAndTheMonitorCopiesTheHandheld) {
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "fr");
    EXPECT_EQ(screen()->windowTitle(), "Taille de la vidéo produite");
    EXPECT_EQ(part<QPushButton>(screen(), "dxButton1")->text(),
              "Valider cette résolution de sortie");
    EXPECT_EQ(part<QCheckBox>(screen(), "dxCheckbox1")->text(), "Verrouiller les proportions");
    EXPECT_EQ(m_windows->form11->windowTitle(), "Choisissez votre matériel");
    DimensionWindow* dialog = openOn("PDA", local("one.avi"), 15);
    auto* halfOrFull = part<QPushButton>(dialog, "dxButton2");
    EXPECT_EQ(halfOrFull->text(), "Demi-taille");
    halfOrFull->click();
    EXPECT_EQ(halfOrFull->text(), "Pleine taille");
    EXPECT_EQ(halfOrFull->toolTip(), "Multiplier la largeur et la hauteur par deux");
    dialog->close();
}
