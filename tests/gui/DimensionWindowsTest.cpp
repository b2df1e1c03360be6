// The dimension dialogs over real clips, opened from the main window's "Changer": the positions
// and preview each device's dialog opens on, half and full size, the lock, Apply (rounded to 16
// where the device needs it) and every way out giving the main window back.

#include "app/DimensionWindows.h"
#include "app/ApplyLanguage.h"
#include "app/DeviceChooser.h"
#include "app/FrameStrip.h"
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
        // A phone held upright: coded 480x270 with the note to show it turned, 270x480.
        if (!QFile::exists(clip("portrait.mp4"))) {
            makeClip("portrait-coded.mp4", 4, "480x270");
            ASSERT_TRUE(ffmpeg({"-i", clip("portrait-coded.mp4"), "-c", "copy", "-metadata:s:v:0",
                                "rotate=90", clip("portrait.mp4")}));
        }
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

    // A file of random bytes that nothing can read as a video.
    QString noise() const {
        const QString path = out("noise.avi");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20000; ++i)
            file.write(QByteArray::number(quint32(i * 2654435761u), 16));
        return path;
    }

    QPushButton* thumbnail(DimensionWindow* dialog, int n) const {
        return part<QPushButton>(dialog, QStringLiteral("Thumbnail%1").arg(n).toLatin1());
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
        QSize picture; // as the source is shown
    };
    const Case cases[] = {
        // The PDA's maxima, the preview filling the handheld's screen.
        {"PDA", "one.avi", 15, 80, 60, "320", "240", {130, 71, 320, 240}, {640, 480}},
        // 220 x 164 on the iRiver: 55 x 400 div 68 = 323 wide at 129, 41 x 400 div 68 = 241.
        {"iRiver H340", "one.avi", 15, 55, 41, "220", "164", {129, 71, 323, 241}, {640, 480}},
        // The monitor in steps of 16.
        {"PC", "cif.avi", 6, 22, 18, "352", "288", {164, 92, 352, 288}, {352, 288}},
        // The phone's picture upright and the bars at its shown size, 270 in steps of 4.
        {"VGA (e800)", "portrait.mp4", 4, 67, 120, "268", "480", {223, 71, 134, 240}, {270, 480}},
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
        const QImage& picture = dialog->videoWindow()->picture();
        EXPECT_TRUE(waitFor([&] { return picture.size() == c.picture; }, 10000))
            << picture.width() << "x" << picture.height();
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

    // A source the player cannot open is said so; closed while the player program still
    // writes frames, the window comes back at once, the shell ends and the strip stays away.
    m_messages.clear();
    main()->nextTask().sourceField = noise();
    control<QPushButton>("dxButton6")->click();
    ASSERT_TRUE(screen()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 10000));
    EXPECT_TRUE(m_messages[0].startsWith("Vireo: No suitable codec found"));
    ASSERT_TRUE(screen()->frameStrip()->grabbing());
    screen()->close();
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_FALSE(screen()->frameStrip()->grabbing());
    EXPECT_TRUE(waitFor([&] { return runProcesses(m_workDir).isEmpty(); }, 10000));
    QTest_wait(500);
    EXPECT_TRUE(screen()->frameStrip()->thumbnails().isEmpty());
    EXPECT_FALSE(screen()->frameStrip()->isVisible());
}

TEST_F(DimensionWindows, ASourceThatCannotBePlayedShowsTheFrameStripEmptyWhenNoFrameComes) {
    chooseDevice("PDA");
    main()->nextTask().sourceField = noise();
    main()->nextTask().cutEnabled = true;
    control<QPushButton>("dxButton6")->click();
    ASSERT_TRUE(handheld()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 20000));
    EXPECT_EQ(m_messages, QStringList({"Vireo: No suitable codec found for your input movie. I'm "
                                       "extracting a random frame of the movie."}));
    EXPECT_FALSE(control<QPushButton>("dxButton11")->isEnabled()) << "the cut button";
    FrameStrip* strip = handheld()->frameStrip();
    ASSERT_TRUE(waitFor([&] { return strip->isVisible(); }, 60000));
    EXPECT_FALSE(handheld()->trackBar()->isVisible());
    ASSERT_EQ(strip->thumbnails().size(), 12);
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(thumbnail(handheld(), i)->icon().isNull()) << i;
    int opened = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &handheld()->videoWindow()->playback(), &VideoPlayback::opened, [&] { ++opened; });
    thumbnail(handheld(), 1)->click(); // names no file: nothing happens
    QTest_wait(300);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(handheld()->videoWindow()->playback().isOpen());
    // The dialog still sizes the output.
    part<QPushButton>(handheld(), "dxButton2")->click();
    EXPECT_EQ(shown(handheld()).width, "160");
    QObject::disconnect(counting);
    handheld()->close();
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(DimensionWindows, FramePicturesFillTheStripAndPlayWhenClicked) {
    for (const char* device : {"PDA", "PC"}) {
        SCOPED_TRACE(device);
        DimensionWindow* dialog = openOn(device, local("cif.avi"), 6);
        // The player opens every clip ffmpeg makes, so the fallback is asked for here.
        m_messages.clear();
        dialog->showFramePictures();
        FrameStrip* strip = dialog->frameStrip();
        ASSERT_TRUE(waitFor([&] { return strip->isVisible(); }, 60000));
        // A clip under 11 s gives every 10th frame: more than the nine the strip shows.
        EXPECT_EQ(strip->thumbnails().mid(0, 3),
                  QStringList({"00000001.jpg", "00000002.jpg", "00000003.jpg"}));
        for (int i = 1; i <= 9; ++i)
            EXPECT_FALSE(thumbnail(dialog, i)->icon().isNull()) << i;
        EXPECT_FALSE(dialog->trackBar()->isVisible());
        // The first picture stands in the preview, a click puts another there.
        ASSERT_TRUE(waitFor([&] { return !dialog->videoWindow()->picture().isNull(); }, 10000));
        int opened = 0;
        const QMetaObject::Connection counting = QObject::connect(
            &dialog->videoWindow()->playback(), &VideoPlayback::opened, [&] { ++opened; });
        thumbnail(dialog, 5)->click();
        EXPECT_TRUE(waitFor([&] { return opened == 1; }, 10000));
        // Only the fallback said that the source cannot be played; the pictures opened.
        EXPECT_EQ(m_messages.size(), 1);
        dialog->close();
        EXPECT_TRUE(main()->isEnabled());
        QObject::disconnect(counting);
    }
    // The next opening starts without the old pictures or the strip.
    DimensionWindow* dialog = openOn("PDA", local("cif.avi"), 6);
    EXPECT_TRUE(QDir(m_workDir).entryList({"00000*.jpg"}).isEmpty());
    EXPECT_FALSE(dialog->frameStrip()->isVisible());
    EXPECT_TRUE(dialog->trackBar()->isVisible());
    dialog->close();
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
