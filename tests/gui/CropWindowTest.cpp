// The cropping dialog over real clips: the encoder's detection places the curtains and closing
// stores the crop that encodes without the black bars; a source the player cannot open falls
// back to the player program's frame pictures; the main window is given back however the
// dialog closes.

#include "app/CropWindow.h"
#include "app/ApplyLanguage.h"
#include "app/VideoWindow.h"
#include "tests/gui/GuiFixture.h"
#include "tests/helpers/QtPrinters.h"

#include "lang/Language.h"
#include "lang/LanguageTexts.h"
#include <QComboBox>
#include <QScreen>
#include <QSlider>
#include <cmath>

using namespace vireo;
using namespace vireo::test;

class CropWindow : public GuiFixture {
  protected:
    static void SetUpTestSuite() {
        GuiFixture::SetUpTestSuite();
        // A PAL frame shown 4:3 with black bars of 72 rows above and below the picture.
        if (!QFile::exists(clip("bars.avi"))) {
            ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i",
                                "testsrc=size=720x432:rate=25:duration=6,hue=s=0,lutyuv=y=val/"
                                "2+100",
                                "-vf", "pad=720:576:0:72:black,setsar=16/15", "-c:v", "mpeg4",
                                "-q:v", "3", "-an", clip("bars.avi")}));
        }
    }

    void SetUp() override {
        GuiFixture::SetUp();
        crop()->tell = [this](const QString& text) { m_messages << text; };
    }

    TForm10* crop() const { return m_windows->form10.get(); }
    QSlider* slider(const char* name) const { return crop()->findChild<QSlider*>(name); }
    QPushButton* button(const char* name) const { return crop()->findChild<QPushButton*>(name); }

    void openFromMainWindow() {
        control<QPushButton>("dxButton18")->click();
        ASSERT_TRUE(crop()->isVisible());
        EXPECT_FALSE(main()->isEnabled());
    }

    // The bars clip on the PDA, whose 320x240 output gives the 720x540 preview.
    void openOnBars() {
        chooseDevice("PDA");
        chooseSource({local("bars.avi")});
        ASSERT_EQ(main()->settings().vidL(), "320");
        ASSERT_EQ(main()->settings().vidH(), "240");
        openFromMainWindow();
        ASSERT_EQ(crop()->frame().W, 720);
        ASSERT_EQ(crop()->frame().H, 540);
    }

    // A file of random bytes that nothing can read as a video.
    void openOnNoise() {
        const QString noise = out("noise.avi");
        QFile file(noise);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 20000; ++i)
            file.write(QByteArray::number(quint32(i * 2654435761u), 16));
        file.close();
        main()->nextTask().sourceField = noise;
        main()->nextTask().cutEnabled = true;
        openFromMainWindow();
    }

    void detect() {
        button("dxButton2")->click();
        ASSERT_TRUE(crop()->detecting());
        ASSERT_TRUE(waitFor([&] { return !crop()->detecting(); }, 180000));
    }

    // Luma of the rows of the output's picture at 1 s, from the top.
    static QList<int> rowLumas(const QString& file, int width, int height) {
        TestProcess p;
        p.start("ffmpeg", {"-v", "error", "-ss", "1", "-i", file, "-frames:v", "1", "-f",
                           "rawvideo", "-pix_fmt", "gray", "-"});
        EXPECT_TRUE(p.finishWithin(60000));
        const QByteArray pixels = p.readAllStandardOutput();
        QList<int> rows;
        for (int y = 0; y < height && (y + 1) * width <= pixels.size(); ++y) {
            int sum = 0;
            for (int x = 0; x < width; ++x)
                sum += quint8(pixels[y * width + x]);
            rows << sum / width;
        }
        return rows;
    }
};

TEST_F(CropWindow, DetectionPlacesTheCurtainsAndTheEncodeHasNoBlackBars) {
    openOnBars();
    // Opening starts from no crop.
    EXPECT_EQ(slider("TrackBar2")->value(), 0);
    EXPECT_EQ(slider("TrackBar4")->value(), 270);
    EXPECT_EQ(slider("TrackBar3")->maximum(), 360);
    detect();
    const Curtains c = crop()->curtains();
    EXPECT_EQ(c.t, 67);
    EXPECT_EQ(c.h, 405);
    EXPECT_EQ(c.l, 0);
    EXPECT_EQ(c.w, 720);
    EXPECT_TRUE(crop()->findChild<QLabel*>("Label1")->text().contains("720x432/0x71x0x72"))
        << crop()->findChild<QLabel*>("Label1")->text().toStdString();
    button("dxButton1")->click(); // "Save settings" closes
    EXPECT_FALSE(crop()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->nextTask().crop, (CropRect{720, 432, 0, 71}));

    const QString output = main()->nextTask().outputs.value(0);
    control<QPushButton>("dxButton3")->click();
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return main()->run() && !main()->run()->isRunning(); }, 180000));
    const auto video = streamOf(probeStreams(output), "video");
    ASSERT_TRUE(video) << output.toStdString();
    const QList<int> rows = rowLumas(output, video->width, video->height);
    ASSERT_EQ(rows.size(), video->height);
    const int middle = rows[rows.size() / 2];
    EXPECT_GT(middle, 60);
    // A bar would be rows of black (16) at the top or bottom; at most the edge row is blended
    // with the one black row the rounding keeps.
    for (int y : {1, 2, 3, 4, video->height - 3, video->height - 2})
        EXPECT_GT(rows[y], middle * 2 / 3) << "row " << y;
}

TEST_F(CropWindow, TheInformationLineAndTheMainWindowsSizeFollowEveryChangeAtOnce) {
    openOnBars();
    auto* information = crop()->findChild<QLabel*>("Label1");
    auto* videoSize = control<QLabel>("Label7");
    const auto follows = [&](const char* size) {
        EXPECT_TRUE(information->text().endsWith(size)) << information->text().toStdString();
        EXPECT_TRUE(videoSize->text().endsWith(size)) << videoSize->text().toStdString();
        EXPECT_EQ(main()->settings().hauteur(), QString(size).section('x', 1));
    };
    // The detection's crop shows at once; without automatic dimensions the height stays.
    detect();
    EXPECT_TRUE(information->text().contains("720x432/0x71x0x72"));
    EXPECT_EQ(main()->nextTask().crop, (CropRect{720, 432, 0, 71}));
    follows("320x240");
    // Resize automatically: 405 of the 540 preview rows kept, 320 x 180.
    auto* automatic = crop()->findChild<QCheckBox*>("dxCheckbox5");
    automatic->click();
    ASSERT_TRUE(automatic->isChecked());
    follows("320x180");
    // A curtain dragged further: 372 rows kept, (372 x 320 div 720) div 4 x 4 = 164.
    slider("TrackBar2")->setValue(100);
    follows("320x164");
    // The switch off: the output height is the output's own again.
    automatic->click();
    ASSERT_FALSE(automatic->isChecked());
    follows("320x240");
    crop()->close();
    follows("320x240");
}

TEST_F(CropWindow, AddingHonoursResizeAutomatically) {
    // The bars cropped away (405 of the 540 preview rows kept) on the PDA's 320x240 output.
    const std::pair<bool, const char*> cases[] = {{false, "320x240"}, {true, "320x180"}};
    for (const auto& [automatic, size] : cases) {
        SCOPED_TRACE(automatic ? "resize automatically" : "stretched");
        openOnBars();
        auto* resize = crop()->findChild<QCheckBox*>("dxCheckbox5");
        if (resize->isChecked() != automatic)
            resize->click();
        ASSERT_EQ(resize->isChecked(), automatic);
        slider("TrackBar2")->setValue(67);
        slider("TrackBar4")->setValue(202);
        crop()->close();
        EXPECT_EQ(main()->nextTask().crop, (CropRect{720, 432, 0, 71}));
        // Each case a film of its own: two tasks may not write one file.
        main()->chooseOutput(out(automatic ? "automatic.avi" : "stretched.avi"));
        control<QPushButton>("dxButton3")->click();
        ASSERT_FALSE(main()->taskList().records().isEmpty());
        const TaskRecord added = main()->taskList().records().last();
        EXPECT_EQ(added.size, size);
        EXPECT_EQ(added.crop(), "720:432:0:71");
    }
}

TEST_F(CropWindow, TheSizeShownAfterACropIsTheSizeTheListEncodes) {
    // Resize automatically on: the information line, the main window's "Video size" and the
    // added task agree, whatever the device's steps, its largest height or the ratio lock do.
    struct Case {
        const char* device;
        const char* clip;
        const char* clipSize;
        bool ratioLock;
        int left, right, top, bottom; // curtain slider values; -1 leaves the slider alone
        const char* size;
    };
    const Case cases[] = {
        // 16-pixel steps: 357 of the 540 preview rows are 380 source rows of 768 shown across;
        // at 640 wide that is 316.7, which the device takes as 320.
        {"Archos AV100/AV300 series", "bars.avi", nullptr, false, -1, -1, 90, 177, "640x320"},
        // A square kept from a wide picture would pass the PC's 384 rows: the width shrinks.
        {"PC", "wide.avi", "2560x400", false, 1000, 120, -1, -1, "384x384"},
        // 4:3 kept from a 1080p picture gives the device's full 640x480.
        {"VGA (e800)", "hd.avi", "1920x1080", true, -1, -1, 0, 1080, "640x480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        if (c.clipSize)
            makeClip(c.clip, 2, c.clipSize);
        chooseDevice(c.device);
        chooseSource({local(c.clip)});
        openFromMainWindow();
        auto* resize = crop()->findChild<QCheckBox*>("dxCheckbox5");
        if (!resize->isChecked())
            resize->click();
        auto* lock = crop()->findChild<QCheckBox*>("sCheckbox1");
        if (lock->isChecked() != c.ratioLock)
            lock->click();
        if (c.ratioLock)
            crop()->findChild<QComboBox*>("ComboBox1")->setCurrentText("4:3");
        const std::pair<const char*, int> moves[] = {{"TrackBar1", c.left},
                                                     {"TrackBar3", c.right},
                                                     {"TrackBar2", c.top},
                                                     {"TrackBar4", c.bottom}};
        for (const auto& [name, value] : moves)
            if (value >= 0)
                slider(name)->setValue(value);
        const QString information = crop()->findChild<QLabel*>("Label1")->text();
        crop()->close();
        const QString shown = control<QLabel>("Label7")->text();
        control<QPushButton>("dxButton3")->click();
        ASSERT_FALSE(main()->taskList().records().isEmpty());
        const QString added = main()->taskList().records().last().size;
        EXPECT_EQ(added, QString(c.size));
        EXPECT_TRUE(shown.endsWith(" " + added)) << shown.toStdString();
        EXPECT_TRUE(information.endsWith(" " + added)) << information.toStdString();
    }
}

TEST_F(CropWindow, AVeryWideSourceIsDrawnSmallerAndTheDialogStaysOnTheScreen) {
    makeClip("wide.avi", 2, "2560x400");
    chooseDevice("PDA");
    chooseSource({local("wide.avi")});
    openFromMainWindow();
    const QRect room = crop()->screen()->availableGeometry();
    EXPECT_LE(crop()->width(), room.width());
    EXPECT_LE(crop()->height(), room.height());
    // The curtains still count in source pixels; only their drawing shrinks with the preview.
    ASSERT_EQ(crop()->frame().W, 2560);
    const double scale = crop()->previewScale();
    ASSERT_LT(scale, 1.0);
    EXPECT_EQ(crop()->videoWindow()->width(), std::lround(2560 * scale));
    slider("TrackBar1")->setValue(640);
    EXPECT_EQ(crop()->findChild<QWidget*>("Panel1")->width(), std::lround(640 * scale));
    crop()->close();
    EXPECT_EQ(main()->nextTask().crop, (CropRect{1920, 400, 640, 0}));
}

TEST_F(CropWindow, ClosingWithoutMovingStoresTheFullFrameAndTheRatioLockNarrows) {
    openOnBars();
    crop()->close();
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->nextTask().crop, (CropRect{720, 576, 0, 0}));
    EXPECT_EQ(main()->settings().hauteur(), "240");

    openFromMainWindow();
    auto* lock = crop()->findChild<QCheckBox*>("sCheckbox1");
    lock->click();
    EXPECT_EQ(crop()->ComboState, 11);
    EXPECT_TRUE(crop()->findChild<QComboBox*>("ComboBox1")->isVisible());
    EXPECT_FALSE(slider("TrackBar1")->isVisible());
    // Curtains of 70 rows at the top and bottom: the sides close in to keep 4:3.
    slider("TrackBar2")->setValue(70);
    slider("TrackBar4")->setValue(200);
    const Curtains c = crop()->curtains();
    EXPECT_EQ(c.h, 400);
    EXPECT_NEAR(c.w, 533, 2);
    EXPECT_TRUE(crop()->windowTitle().startsWith("Largeur:"))
        << crop()->windowTitle().toStdString();
    crop()->findChild<QCheckBox*>("dxCheckbox5")->click(); // from 11: both off
    EXPECT_FALSE(lock->isChecked());
    crop()->close();
    EXPECT_EQ(main()->nextTask().crop[1], 400 * 576 / 540);
}

TEST_F(CropWindow, ASourceThatCannotBePlayedShowsTheFrameStripEmptyWhenNoFrameComes) {
    openOnNoise();
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 20000));
    EXPECT_EQ(m_messages, QStringList({"No suitable codec found for your input movie. I'm "
                                       "extracting a random frame of the movie."}));
    EXPECT_FALSE(control<QPushButton>("dxButton11")->isEnabled()) << "the cut button";
    ASSERT_TRUE(waitFor([&] { return crop()->findChild<QWidget*>("Panel5")->isVisible(); }, 60000));
    EXPECT_FALSE(crop()->findChild<QWidget*>("DSTrackBar1")->isVisible());
    ASSERT_EQ(crop()->thumbnails().size(), 12);
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(button(QStringLiteral("Image%1").arg(i).toLatin1())->icon().isNull()) << i;
    button("Image1")->click(); // names no file: nothing happens

    // Detection output without a crop line leaves the curtains where the user put them.
    slider("TrackBar2")->setValue(30);
    detect();
    EXPECT_EQ(slider("TrackBar2")->value(), 30);
    EXPECT_EQ(slider("TrackBar4")->value(), slider("TrackBar4")->maximum());
    crop()->close();
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(CropWindow, FramePicturesFillTheStripAndOpenInThePlayer) {
    openOnBars();
    // The player opens every clip ffmpeg makes, so the fallback is asked for here.
    crop()->showFramePictures();
    ASSERT_TRUE(waitFor([&] { return !crop()->thumbnails().isEmpty(); }, 60000));
    // 6 s at 25 frames: every 10th frame of the first 150.
    EXPECT_EQ(crop()->thumbnails().mid(0, 3),
              QStringList({"00000001.jpg", "00000002.jpg", "00000003.jpg"}));
    for (int i = 1; i <= 9; ++i)
        EXPECT_FALSE(button(QStringLiteral("Image%1").arg(i).toLatin1())->icon().isNull()) << i;
    ASSERT_TRUE(waitFor([&] { return !crop()->videoWindow()->picture().isNull(); }, 10000));
    button("Image5")->click();
    ASSERT_TRUE(waitFor([&] { return crop()->videoWindow()->playback().isOpen(); }, 10000));
    crop()->close();
    EXPECT_TRUE(main()->isEnabled());
    // The next opening starts without the old pictures.
    openFromMainWindow();
    EXPECT_TRUE(QDir(m_workDir).entryList({"00000*.jpg"}).isEmpty());
    crop()->close();
}

TEST_F(CropWindow, NoDialogLeavesTheMainWindowDisabled) {
    // Without a source the dialog says so and does not open.
    control<QPushButton>("dxButton18")->click();
    EXPECT_FALSE(crop()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(m_messages.size(), 1);

    // Closed while the encoder still reads the source: the window comes back at once, the
    // finding is dropped and nothing of the detection is left running.
    openOnBars();
    button("dxButton2")->click();
    ASSERT_TRUE(crop()->detecting());
    crop()->close();
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_FALSE(crop()->detecting());
    EXPECT_EQ(main()->nextTask().crop, (CropRect{720, 576, 0, 0}));
    EXPECT_TRUE(waitFor([&] { return runProcesses(m_workDir).isEmpty(); }, 10000));
    QTest_wait(500);
    EXPECT_EQ(main()->nextTask().crop, (CropRect{720, 576, 0, 0}));
}

TEST_F(CropWindow, TextsComeFromTheLanguageFile) {
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "fr");
    const auto texts = readLanguage(m_workDir, "fr");
    ASSERT_TRUE(texts);
    openOnBars();
    EXPECT_EQ(button("dxButton1")->text(), texts->text("Form1", "Lang_SaveSettings"));
    EXPECT_EQ(button("dxButton2")->text(), texts->text("Form1", "Lang_AutomaticCropping"));
    EXPECT_EQ(button("dxButton2")->toolTip(), texts->text("Form1", "Lang_AutomaticCroppingHint"));
    EXPECT_EQ(crop()->findChild<QCheckBox*>("dxCheckbox5")->text(),
              texts->text("Form10", "dxCheckbox5.Caption"));
    EXPECT_EQ(crop()->findChild<QCheckBox*>("sCheckbox1")->toolTip(),
              texts->text("Form10", "sCheckbox1.Hint"));
    crop()->close();
}
