// The file information window: the verdicts for an XviD clip on two Archos players, the values
// for another device, the edge cases of the verdict rules, and the bug report's link.

#include "app/ApplyLanguage.h"
#include "app/ElidedField.h"
#include "app/FileInfoWindow.h"
#include "tests/gui/GuiFixture.h"

#include <QGroupBox>
#include <QScreen>
#include <QToolButton>
#include <QUrlQuery>

using namespace vireo;
using namespace vireo::test;

namespace {

using V = InfoValue;

const char* name(Verdict v) {
    switch (v) {
    case Verdict::None:
        return "none";
    case Verdict::Yes:
        return "yes";
    case Verdict::No:
        return "no";
    case Verdict::Maybe:
        return "maybe";
    case Verdict::Failed:
        return "failed";
    }
    return "?";
}

class FileInfoWindow : public GuiFixture {
  protected:
    static void SetUpTestSuite() {
        GuiFixture::SetUpTestSuite();
        // 720x576 XviD at 25 fps, 1800 kbit/s; MP3 at a constant 128 kbit/s, stereo, 44100 Hz.
        ASSERT_TRUE(ffmpeg(testSource("720x576", 3, 440) +
                           QStringList{"-c:v", "libxvid", "-b:v", "1800k", "-vtag", "XVID", "-c:a",
                                       "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2",
                                       clip("xvid.avi")}));
        markAudioConstantRate(clip("xvid.avi"));
    }

    // FFmpeg's AVI writer gives MP3 a block of one frame (1152), which reads as a variable
    // rate; other writers of constant-rate MP3 give 1. The clip gets the constant-rate header.
    static void markAudioConstantRate(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.read(64 * 1024);
        const qsizetype auds = bytes.indexOf("auds");
        ASSERT_GT(auds, 0);
        const qsizetype strf = bytes.indexOf("strf", auds);
        ASSERT_GT(strf, 0);
        const qsizetype blockAlign = strf + 8 + 12; // tag, channels, rate, bytes a second
        ASSERT_EQ(quint8(bytes[blockAlign]) | quint8(bytes[blockAlign + 1]) << 8, 1152);
        file.seek(blockAlign);
        file.write(QByteArray("\x01\x00", 2));
    }

    TForm7* info() const { return m_windows->form7.get(); }

    void openOn(const QString& device) {
        chooseDevice(device);
        chooseSource({local("xvid.avi")});
        QPushButton* button = control<QPushButton>("dxButton17");
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(info()->isVisible());
        EXPECT_FALSE(main()->isEnabled());
    }

    std::string verdicts() const {
        std::string text;
        for (int i = 0; i < kInfoValueCount; ++i)
            text += std::string(name(info()->shown().indicators[size_t(i)].state)) + " ";
        return text;
    }
};

TEST_F(FileInfoWindow, AnXvidClipOnTwoArchosPlayers) {
    // Order: compressor, FourCC, width, height, duration, frame rate, video bit rate, pixel rate,
    // audio format, audio bit rate, channels, streams, sampling rate.
    const std::pair<const char*, std::string> cases[] = {
        {"Archos AV100/AV300 series", "yes yes no no yes yes yes no yes yes yes yes yes "},
        {"Archos AV400 series", "yes yes yes yes yes yes yes no yes yes yes yes yes "},
    };
    for (const auto& [device, expected] : cases) {
        SCOPED_TRACE(device);
        openOn(device);
        EXPECT_EQ(verdicts(), expected);
        const FileInformation& shown = info()->shown();
        EXPECT_EQ(shown.value(V::PixelRate), "10368000");
        EXPECT_EQ(shown.value(V::FrameRate), "25.000"); // English, as the windows start
        EXPECT_EQ(shown.value(V::Channels), "Stereo");
        EXPECT_EQ(shown.value(V::AudioFormat), "MP3");
        EXPECT_EQ(shown.value(V::Compressor), "XviD MPEG4"); // the old table's name stays
        EXPECT_EQ(shown.value(V::AudioBitrate), "128 (CBR)");
        EXPECT_EQ(shown.value(V::Duration), "00:03");
        EXPECT_EQ(shown.indicator(V::PixelRate).hint,
                  "Too much pixel per second (PPS = Width x Height x Framerate) for your Archos");
        // The picture beside a value is the one of its verdict.
        auto* indicator = info()->findChild<QToolButton*>("Indicator7");
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->property("verdict").toString(), "no");
        EXPECT_FALSE(indicator->icon().pixmap(16, 16).isNull());
        // The system rows and the decoder list come from this machine.
        EXPECT_TRUE(info()->findChild<QLabel*>("frameworkVersion")->text().contains("libavcodec"));
        EXPECT_FALSE(info()->findChild<QLineEdit*>("systemName")->text().isEmpty());
        EXPECT_GT(info()->findChild<QListWidget*>("ListBox1")->count(), 50);
        info()->findChild<QPushButton*>("dxButton5")->click();
        EXPECT_FALSE(info()->isVisible());
        EXPECT_TRUE(main()->isEnabled());
    }
}

TEST_F(FileInfoWindow, AnotherDeviceGetsTheValuesWithoutVerdicts) {
    openOn("PDA");
    std::string none;
    for (int i = 0; i < kInfoValueCount; ++i)
        none += "none ";
    EXPECT_EQ(verdicts(), none);
    EXPECT_EQ(info()->shown().value(V::Width), "720");
    EXPECT_EQ(info()->shown().value(V::FourCC).toUpper(), "XVID");
    info()->close();
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(FileInfoWindow, TodaysCodecsShowTheirNames) {
    // None of these has a name in the compressor table or among the wave format tags.
    const struct {
        const char* file;
        QStringList codecs;
        const char* compressor; // a part of the name shown
        const char* audio;
        bool audioRateGiven; // WebM and Matroska give none for Opus and FLAC
    } cases[] = {
        {"h264.mp4",
         {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"},
         "H.264",
         "AAC",
         true},
        {"hevc.mkv",
         {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-c:a",
          "ac3"},
         "HEVC",
         "AC3",
         true},
        {"vp9.webm",
         {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus"},
         "VP9",
         "OPUS",
         false},
        {"av1.mkv", {"-c:v", "libaom-av1", "-cpu-used", "8", "-c:a", "flac"}, "AV1", "FLAC", false},
    };
    chooseDevice("Archos AV400 series");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = out(c.file);
        ASSERT_TRUE(ffmpeg(testSource("320x240", 1, 440) + c.codecs + QStringList{path}));
        chooseSource({path});
        control<QPushButton>("dxButton17")->click();
        ASSERT_TRUE(info()->isVisible());
        const FileInformation& shown = info()->shown();
        EXPECT_TRUE(shown.value(V::Compressor).contains(c.compressor))
            << shown.value(V::Compressor).toStdString();
        EXPECT_EQ(shown.value(V::AudioFormat), c.audio);
        // A name longer than its field ends in "…" and can be read whole in the field's hint;
        // the field keeps it whole, for the bug report.
        for (const auto& [name, value] : {std::pair{"dsMediaVideoComp", V::Compressor},
                                          std::pair{"dsMediaAudioFormatTag", V::AudioFormat}}) {
            auto* field = info()->findChild<ElidedField*>(name);
            ASSERT_NE(field, nullptr) << name;
            EXPECT_EQ(field->text(), shown.value(value));
            const bool fits = field->fontMetrics().horizontalAdvance(field->text()) <=
                              field->contentsRect().width() - 4;
            EXPECT_EQ(field->shownText() == field->text(), fits) << field->text().toStdString();
            EXPECT_EQ(field->toolTip(), fits ? QString() : field->text());
            EXPECT_TRUE(fits || field->shownText().endsWith(QChar(0x2026)));
        }
        // "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10" is one of those.
        if (QLatin1String(c.file) == QLatin1String("h264.mp4")) {
            EXPECT_NE(info()->findChild<ElidedField*>("dsMediaVideoComp")->shownText(),
                      shown.value(V::Compressor));
        }
        // A bit rate the container does not give is an undetected value, not a variable rate
        // the player refuses.
        const QString rate = shown.value(V::AudioBitrate);
        if (c.audioRateGiven) {
            EXPECT_TRUE(rate.endsWith(" (VBR)") && rate != "0 (VBR)") << rate.toStdString();
            EXPECT_EQ(shown.indicator(V::AudioBitrate).state, Verdict::No);
        } else {
            EXPECT_EQ(rate, "0");
            EXPECT_EQ(shown.indicator(V::AudioBitrate).state, Verdict::Failed);
            EXPECT_EQ(shown.indicator(V::AudioBitrate).hint,
                      "Detection of this parameter has failed. It may not be compatible with "
                      "your Archos");
        }
        // A known codec is no failed detection: the player just does not take it.
        EXPECT_EQ(shown.indicator(V::Compressor).state, Verdict::No);
        EXPECT_EQ(shown.indicator(V::AudioFormat).state, Verdict::No);
        info()->close();
    }
}

TEST_F(FileInfoWindow, TheFrameRateAndTheVerdictsFollowTheInterfaceLanguage) {
    // "25,000" would read as twenty-five thousand frames a second to an English reader.
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "25,000"}, {"en", "25.000"}, {"de", "25,000"}, {"ko", "25.000"}};
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        changeInterfaceLanguage(*m_windows, *m_store, m_workDir, code);
        openOn("PDA");
        EXPECT_EQ(info()->shown().value(V::FrameRate), expected);
        EXPECT_EQ(info()->findChild<QLineEdit*>("FPS")->text(), expected);
        // The verdicts speak the language too.
        const bool english = QLatin1String(code) == QLatin1String("en");
        EXPECT_EQ(info()->texts().Lang_OK == FileInformationTexts().Lang_OK, english);
        EXPECT_EQ(info()->texts().Lang_DivideBy16 == FileInformationTexts().Lang_DivideBy16,
                  english);
        info()->close();
    }
}

TEST_F(FileInfoWindow, LongSystemTextsCanBeReadWhole) {
    openOn("PDA");
    // The libraries' versions wrap inside their box: every line of it is shown.
    auto* libraries = info()->findChild<QLabel*>("frameworkVersion");
    ASSERT_NE(libraries, nullptr);
    const QString whole = libraries->text();
    EXPECT_EQ(whole.count("lib"), 4) << whole.toStdString();
    EXPECT_GT(libraries->fontMetrics().horizontalAdvance(whole), libraries->width());
    EXPECT_LE(libraries->heightForWidth(libraries->contentsRect().width()),
              libraries->contentsRect().height());
    EXPECT_EQ(libraries->toolTip(), whole);
    // The system's name is there whole, and its hint too.
    auto* system = info()->findChild<QLineEdit*>("systemName");
    EXPECT_GE(system->width(), system->fontMetrics().horizontalAdvance(system->text()));
    EXPECT_EQ(system->toolTip(), system->text());
    // Nothing lies outside its group, and the window stays on the screen.
    for (QWidget* group : info()->findChildren<QGroupBox*>()) {
        EXPECT_TRUE(info()->rect().contains(group->geometry()))
            << group->objectName().toStdString();
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(group->rect().contains(child->geometry()))
                << child->objectName().toStdString();
    }
    EXPECT_TRUE(info()->screen()->availableGeometry().contains(info()->geometry()));
    info()->close();

    // The French row labels are the longest; they are not cut either.
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "fr");
    for (const char* name : {"Label1", "Label3"}) {
        auto* label = info()->findChild<QLabel*>(name);
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
}

TEST_F(FileInfoWindow, TheBugReportLinkKeepsAFileNameAsText) {
    openOn("PDA");
    main()->nextTask().sourceField = "/films/a&b?c=d #1.avi";
    const QUrl link = info()->bugReportLink();
    EXPECT_EQ(link.scheme(), "mailto");
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Bug report");
    const QString body = query.queryItemValue("body", QUrl::FullyDecoded);
    EXPECT_TRUE(body.contains("\r\nFile : /films/a&b?c=d #1.avi\r\n")) << body.toStdString();
    EXPECT_TRUE(body.contains("Width : 720\r\n")) << body.toStdString();
    info()->close();
}

// The rules on records made by hand, for what a clip made here cannot easily show.
TEST(FileInformationRules, EdgeCasesOfTheVerdicts) {
    EnumVid r;
    r.dsMediaVideoMajorType = "Video";
    r.dsMediaVideoFourCC = "XVID";
    r.dsMediaVideoComp = "XviD";
    r.dsMediaVideoWidth = "700";
    r.dsMediaVideoHeight = "480";
    r.dsMediaDuration = 3725;
    r.FPS = 25;
    r.dsMediaBitrate = 1000;
    r.dsMediaAudioMajorType = "Audio";
    r.dsMediaAudioFormatTag = "MPEGLAYER3";
    r.dsMediaAudioBitrate = 128;
    r.dsMediaAudioVBR = true;
    r.dsMediaAudioChannels = "6";
    r.dsMediaAudioStreams = "1";
    r.dsMediaAudioHertz = "48000";

    const FileInformation gmini = fillFileInformation(r, "Archos Gmini400", "Archos");
    EXPECT_EQ(gmini.value(V::Duration), "01:02:05");
    // 700 is in the "maybe" band, and then not a multiple of 16 while still ok.
    EXPECT_EQ(gmini.indicator(V::Width).state, Verdict::Maybe);
    EXPECT_EQ(gmini.indicator(V::Width).hint,
              "This number is not a multiple of \"16\". The file may not be correctly rendered "
              "on your Archos");
    EXPECT_EQ(gmini.indicator(V::AudioBitrate).state, Verdict::No);
    EXPECT_EQ(gmini.indicator(V::AudioBitrate).hint,
              "Audio variable bitrate is not supported by your Archos");
    EXPECT_EQ(gmini.indicator(V::Channels).state, Verdict::No);
    EXPECT_EQ(gmini.indicator(V::SamplingRate).state, Verdict::Maybe);

    // An empty FourCC stays failed, whatever the codec rules say later.
    r.dsMediaVideoFourCC.clear();
    const FileInformation noFourCC = fillFileInformation(r, "Archos AV400 series", "Archos");
    EXPECT_EQ(noFourCC.value(V::FourCC), "Unknown");
    EXPECT_EQ(noFourCC.indicator(V::FourCC).state, Verdict::Failed);
    EXPECT_EQ(noFourCC.indicator(V::FourCC).hint,
              "Detection of this parameter has failed. It may not be compatible with your "
              "Archos");
    EXPECT_EQ(noFourCC.indicator(V::Compressor).state, Verdict::No);

    // Only steps 1 to 3 for the Archos models without a row of limits.
    const FileInformation av300 = fillFileInformation(r, "Archos AV300 series", "Archos");
    EXPECT_EQ(av300.indicator(V::Width).state, Verdict::None);
    EXPECT_EQ(av300.indicator(V::AudioFormat).state, Verdict::Yes);

    // The JBMM takes DivX only, and a width that is no number stops the verdicts.
    r.dsMediaVideoFourCC = "XVID";
    r.dsMediaVideoWidth = "wide";
    const FileInformation jbmm = fillFileInformation(r, "Archos JBMM10/20 series", "Archos");
    EXPECT_EQ(jbmm.indicator(V::FourCC).state, Verdict::No);
    ASSERT_TRUE(jbmm.conversionError.has_value());
    EXPECT_EQ(jbmm.indicator(V::Height).state, Verdict::None);
}

TEST(FileInformationRules, SystemNameFromOsRelease) {
    QTemporaryDir dir;
    QFile file(dir.filePath("os-release"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    file.close();
    EXPECT_EQ(operatingSystemName(file.fileName()), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(operatingSystemName(dir.filePath("none")), "Inconnu");
}

} // namespace
