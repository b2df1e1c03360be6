// The source analysis on clips made with ffmpeg: the output size fitted to the device (never
// enlarged but on the two Archos devices that may), the video quality capped by a poor source's
// bit rate, the audio settings lowered for poor sound, the frame rate and FourCC handed to the
// task, subtitle files beside the source, the audio stream chooser, DVD titles, unreadable files.

#include "task/SourceAnalysis.h"
#include "media/EnumVid.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"
#include "task/SourceSelection.h"
#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/DvdFixture.h"
#include "vocabulary/FieldHelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vireo {
namespace {

using test::ffmpeg;

// Answers like a user would, and keeps what was asked.
struct ScriptedAnswers : SourceQuestions {
    QStringList subtitlesOffered;
    std::function<bool(const QString&)> subtitleAnswer = [](const QString&) { return true; };
    QList<QStringList> audioOffered;
    std::optional<int> audioAnswer;
    QStringList existingOutputs;

    bool useSubtitleFile(const QString& path) override {
        subtitlesOffered << path;
        return subtitleAnswer(path);
    }
    std::optional<int> chooseAudioStream(const QStringList& lines) override {
        audioOffered << lines;
        return audioAnswer;
    }
    void warnExistingOutput(const QString& path) override { existingOutputs << path; }
};

// One next task for one device, the device update done as the window does before browsing.
struct Session {
    explicit Session(const QString& device, const QString& orientation = "Normal") {
        settings.setDevice(device);
        settings.setOrientation(orientation);
        settings.applyDeviceUpdate();
    }
    AnalysisOutcome analyse(const QString& source, const QString& workDir = QString()) {
        return analyseSource(task, source, workDir, answers);
    }
    QString size() const { return settings.vidL() + u'x' + settings.vidH(); }

    SettingsModel settings;
    NextTask task{settings};
    ScriptedAnswers answers;
};

class SourceAnalysisTest : public ::testing::Test {
  protected:
    static inline std::unique_ptr<QTemporaryDir> s_clips;

    static void SetUpTestSuite() { s_clips = std::make_unique<QTemporaryDir>(); }
    static void TearDownTestSuite() { s_clips.reset(); }

    // A clip of one second (unless the arguments say otherwise), made once per program.
    static QString clip(const QString& name, const QStringList& args) {
        const QString path = s_clips->filePath(name);
        if (!QFile::exists(path)) {
            EXPECT_TRUE(ffmpeg(args + QStringList{path})) << name.toStdString();
        }
        return path;
    }
    static QString video(const QString& name, const QString& size, int seconds = 1) {
        return clip(name, test::testSource(size, seconds, 440) +
                              QStringList{"-c:v", "mpeg4", "-q:v", "4", "-c:a", "libmp3lame", "-ar",
                                          "44100", "-ac", "2"});
    }
    // 160x120 MPEG-4 at about 40 kbit/s with low-rate mono MP3.
    static QString poorClip(const QString& name, int hertz) {
        return clip(name,
                    test::testSource("160x120", 4, 440) +
                        QStringList{"-c:v", "mpeg4", "-b:v", "40k", "-c:a", "libmp3lame", "-b:a",
                                    "32k", "-ar", QString::number(hertz), "-ac", "1"});
    }
};

TEST_F(SourceAnalysisTest, OutputSizeFitsTheDeviceAndIsEnlargedOnlyWhereAllowed) {
    const struct {
        const char* clip;
        const char* size;
        const char* device;
        const char* expected;
    } cases[] = {
        // Square pixels, 5:4: the height is the limit, the width follows it.
        {"pal.avi", "720x576", "PDA", "300x240"},
        {"vga.avi", "640x480", "PDA", "320x240"},
        {"vga.avi", "640x480", "Tungsten T3", "426x320"},
        {"small.avi", "160x120", "PDA", "160x120"}, // never enlarged
        {"small.avi", "160x120", "VGA (e800)", "160x120"},
        {"wide.avi", "640x360", "Tungsten T3", "480x270"},
        {"portrait.avi", "360x640", "PDA", "136x240"},
        {"small.avi", "160x120", "Archos AV100/AV300 series", "640x480"},
        // 352x272 in steps of 16 would be 3 % off the shape.
        {"small.avi", "160x120", "Archos JBMM10/20 series", "336x256"},
        {"pal.avi", "720x576", "Archos AV300 series", "600x480"}, // no 16-pixel rounding there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " on " + c.device);
        Session s(c.device);
        const AnalysisOutcome outcome = s.analyse(video(c.clip, c.size));
        EXPECT_TRUE(outcome.completed) << outcome.error.toStdString();
        EXPECT_EQ(s.size(), c.expected);
        EXPECT_EQ(s.settings.hauteur(), s.settings.vidH());
        EXPECT_FALSE(s.task.Lockage);
    }
}

TEST_F(SourceAnalysisTest, ProbedSourceGivesDurationFourCCAndFrameRate) {
    const QString ntsc =
        clip("ntsc.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30000/1001:duration=2",
                          "-c:v", "mpeg4"});
    const QString avi = video("small.avi", "160x120");
    const QString missing = s_clips->filePath("missing.avi");
    const struct {
        QString source;
        const char* fourCC;
        qint64 vidsize;
        const char* framerate;
        const char* field;
        bool probed;
    } cases[] = {
        // The rate goes through the field as "25,000" and comes back with a full stop.
        {avi, "fmp4", 1000, "25.000", "25.000", true},
        // Only AVI sources hand on their FourCC.
        {ntsc, "MOVI", 2000, "29.970", "29.970", true},
        // Nothing probed: the default rate, an unknown FourCC, an unknown duration.
        {missing, "none", 1, "25.000", "25.000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        Session s("PDA");
        ASSERT_TRUE(s.analyse(c.source).completed);
        EXPECT_EQ(s.task.FourCC, c.fourCC);
        EXPECT_EQ(s.task.Vidsize, c.vidsize);
        EXPECT_EQ(s.settings.framerate(), c.framerate);
        EXPECT_EQ(s.settings.framerateFieldText(), c.field);
        EXPECT_EQ(s.task.cutEnabled, c.probed);
        EXPECT_EQ(s.task.fileInfoEnabled, c.probed);
        EXPECT_EQ(s.task.Coup1, " ");
        EXPECT_EQ(s.task.sub, " ");
        EXPECT_EQ(s.task.nb_audio, 0);
    }
}

TEST_F(SourceAnalysisTest, FrameRateForcedByTheUserIsKept) {
    Session s("PDA");
    s.settings.toggleByUser(Switch::FramerateOverride, true);
    s.settings.setFramerateFieldText("12,5");
    ASSERT_TRUE(s.analyse(video("small.avi", "160x120")).completed);
    EXPECT_EQ(s.settings.framerate(), "12.5");
    EXPECT_EQ(s.settings.framerateFieldText(), "12,5");
}

TEST_F(SourceAnalysisTest, PoorSourceCapsTheVideoQuality) {
    const QString poor = poorClip("poor.avi", 22050);
    Session s("PDA");
    ASSERT_EQ(s.settings.value(Slider::VideoQuality), 12);
    ASSERT_TRUE(s.analyse(poor).completed);

    const EnumVid& info = s.task.VidInfo;
    EXPECT_EQ(info.dsMediaFileSize, QFileInfo(poor).size() / 1024);
    EXPECT_EQ(info.dsMediaBitrate,
              info.dsMediaFileSize * 8 / info.dsMediaDuration - info.dsMediaAudioBitrate);
    const int position = s.settings.value(Slider::VideoQuality);
    EXPECT_EQ(position, (info.dsMediaBitrate - 80) / 14);
    EXPECT_LT(position, 12);
    // The encoder is not asked for more than the source has.
    EXPECT_LE(position * 14 + 80, info.dsMediaBitrate);

    // A rich source leaves the device's preset.
    Session rich("PDA");
    ASSERT_TRUE(rich.analyse(video("pal.avi", "720x576")).completed);
    EXPECT_EQ(rich.settings.value(Slider::VideoQuality), 12);
}

TEST_F(SourceAnalysisTest, PoorSoundLowersTheAudioSettings) {
    const struct {
        QString source;
        const char* device;
        int audioQuality;
        const char* sampleRate;
        const char* bitrate;
        const char* channels;
    } cases[] = {
        // The VGA preset is quality 7: 44100 Hz, 128 kbps, stereo.
        {poorClip("poor.avi", 22050), "VGA (e800)", 1, "22050", "24", "Mono"},
        {poorClip("poor11k.avi", 11025), "VGA (e800)", 1, "11025", "24", "Mono"},
        {video("vga.avi", "640x480"), "VGA (e800)", 7, "44100", "128", "Stereo"},
        // The iRiver H340 keeps its own audio settings whatever the source.
        {poorClip("poor.avi", 22050), "iRiver H340", 7, "44100", "128", "Stereo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " on " + c.device);
        Session s(c.device);
        ASSERT_TRUE(s.analyse(c.source).completed);
        EXPECT_EQ(s.settings.value(Slider::AudioQuality), c.audioQuality);
        EXPECT_EQ(s.settings.sampleRateText(), c.sampleRate);
        EXPECT_EQ(s.settings.audioBitrateText(), c.bitrate);
        EXPECT_EQ(s.settings.channelText(), c.channels);
    }
}

TEST_F(SourceAnalysisTest, SubtitleFilesBesideTheSourceAreOffered) {
    QTemporaryDir dir;
    const QString source = dir.filePath("m.avi");
    ASSERT_TRUE(QFile::copy(video("small.avi", "160x120"), source));
    for (const char* name : {"m.sub", "m.srt", "m.txt", "M.mds"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    const QString sub = dir.filePath("m.sub");
    const QString srt = dir.filePath("m.srt");

    // Each file is asked in turn; a later yes wins.
    Session s("PDA");
    ASSERT_TRUE(s.analyse(source).completed);
    EXPECT_EQ(s.answers.subtitlesOffered, QStringList({sub, srt}));
    EXPECT_EQ(s.task.sub, " -sub \"" + srt + "\" ");
    EXPECT_EQ(s.task.subtitleHint, " \"" + srt + "\" ");

    Session onlySub("PDA");
    onlySub.answers.subtitleAnswer = [&](const QString& path) { return path == sub; };
    ASSERT_TRUE(onlySub.analyse(source).completed);
    EXPECT_EQ(onlySub.task.sub, " -sub \"" + sub + "\" ");

    Session declined("PDA");
    declined.answers.subtitleAnswer = [](const QString&) { return false; };
    ASSERT_TRUE(declined.analyse(source).completed);
    EXPECT_EQ(declined.task.sub, " ");
    EXPECT_EQ(declined.task.subtitleHint, "");

    // Today's containers are offered their subtitle files too.
    for (const char* name : {"n.mp4", "n.mkv", "n.webm", "n.mov"}) {
        SCOPED_TRACE(name);
        const QString modern = dir.filePath(name);
        ASSERT_TRUE(QFile::copy(source, modern));
        QFile(dir.filePath("n.srt")).open(QIODevice::WriteOnly);
        Session today("PDA");
        ASSERT_TRUE(today.analyse(modern).completed);
        EXPECT_EQ(today.answers.subtitlesOffered, QStringList{dir.filePath("n.srt")});
    }

    // A turned picture gets no subtitles: nothing is asked.
    Session turned("PDA", "Droite");
    ASSERT_TRUE(turned.analyse(source).completed);
    EXPECT_TRUE(turned.answers.subtitlesOffered.isEmpty());
    EXPECT_EQ(turned.task.sub, " ");

    // A folder named like a video or a DVD title changes nothing: the source is no title, and
    // its subtitle file is the one beside it.
    for (const char* name : {"Films.avi", "rips.vob"}) {
        SCOPED_TRACE(name);
        const QString folder = dir.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString inFolder = QDir(folder).filePath("m.avi");
        ASSERT_TRUE(QFile::copy(source, inFolder));
        QFile(QDir(folder).filePath("m.srt")).open(QIODevice::WriteOnly);
        Session dotted("PDA");
        const AnalysisOutcome outcome = dotted.analyse(inFolder);
        ASSERT_TRUE(outcome.completed) << outcome.error.toStdString();
        EXPECT_FALSE(dotted.task.modeDVD);
        EXPECT_EQ(dotted.answers.subtitlesOffered, QStringList{QDir(folder).filePath("m.srt")});
    }
}

TEST_F(SourceAnalysisTest, SeveralAudioStreamsOpenTheChooser) {
    const QString three = clip("three-audio.mkv", {"-f",
                                                   "lavfi",
                                                   "-i",
                                                   "testsrc=size=160x120:rate=25:duration=1",
                                                   "-f",
                                                   "lavfi",
                                                   "-i",
                                                   "sine=frequency=440:duration=1",
                                                   "-f",
                                                   "lavfi",
                                                   "-i",
                                                   "sine=frequency=660:duration=1",
                                                   "-f",
                                                   "lavfi",
                                                   "-i",
                                                   "sine=frequency=880:duration=1",
                                                   "-map",
                                                   "0",
                                                   "-map",
                                                   "1",
                                                   "-map",
                                                   "2",
                                                   "-map",
                                                   "3",
                                                   "-c:v",
                                                   "mpeg4",
                                                   "-c:a",
                                                   "libmp3lame",
                                                   "-metadata:s:a:0",
                                                   "language=eng",
                                                   "-metadata:s:a:1",
                                                   "language=fre"});
    // What the file tells of each stream; the last has no language.
    const QStringList lines{"Stream 1 - eng, MP3, mono", "Stream 2 - fre, MP3, mono",
                            "Stream 3 - MP3, mono"};

    Session s("PDA");
    s.answers.audioAnswer = 1;
    ASSERT_TRUE(s.analyse(three).completed);
    EXPECT_EQ(s.answers.audioOffered, QList<QStringList>{lines});
    EXPECT_EQ(s.task.audioChoices, lines);
    EXPECT_EQ(s.task.nb_audio, 2);

    // No answer yet: the default stream until the chooser's Apply comes.
    Session later("PDA");
    ASSERT_TRUE(later.analyse(three).completed);
    EXPECT_EQ(later.task.nb_audio, 0);
    EXPECT_FALSE(applyAudioStreamChoice(later.task, 3));
    EXPECT_EQ(later.task.nb_audio, 0);
    EXPECT_TRUE(applyAudioStreamChoice(later.task, 2));
    EXPECT_EQ(later.task.nb_audio, 3);

    // One stream: no question.
    Session single("PDA");
    ASSERT_TRUE(single.analyse(video("small.avi", "160x120")).completed);
    EXPECT_TRUE(single.answers.audioOffered.isEmpty());
    EXPECT_FALSE(applyAudioStreamChoice(single.task, 0));
}

TEST_F(SourceAnalysisTest, NewSourceResetsWhatTheLastOneSet) {
    Session s("PDA");
    s.answers.audioAnswer = 0;
    ASSERT_TRUE(s.analyse(poorClip("poor.avi", 22050)).completed);
    s.task.Coup1 = "1";
    s.task.Coup2 = "2";
    s.task.crop = {100, 80, 4, 4};
    s.settings.setValue(Slider::Volume, 100);

    ASSERT_TRUE(s.analyse(video("pal.avi", "720x576")).completed);
    EXPECT_EQ(s.task.Coup1, " ");
    EXPECT_EQ(s.task.Coup2, " ");
    EXPECT_EQ(s.task.crop, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.settings.value(Slider::Volume), 0);
    EXPECT_EQ(s.size(), "300x240");

    // An empty source empties the lists and forgets the duration.
    s.task.sources = QStringList{"x"};
    ASSERT_TRUE(s.analyse(QString()).completed);
    EXPECT_TRUE(s.task.sources.isEmpty());
    EXPECT_EQ(s.task.Vidsize, 0);
    EXPECT_EQ(s.settings.hauteur(), "0");
    EXPECT_FALSE(s.task.cutEnabled);
}

TEST_F(SourceAnalysisTest, UnreadableFilesEndWithAMarkerInTime) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.avi");
    QFile(empty).open(QIODevice::WriteOnly);
    const QString noise = dir.filePath("noise.avi");
    {
        QFile file(noise);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QRandomGenerator random(1234);
        QByteArray bytes(200000, '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        file.write(bytes);
    }
    const struct {
        QString source;
        const char* marker;
    } cases[] = {
        {dir.filePath("missing.avi"), kFileNotFound},
        {dir.path(), kFileNotFound},
        {empty, kProbeError},
        {noise, kProbeError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        Session s("PDA");
        QElapsedTimer timer;
        timer.start();
        const AnalysisOutcome outcome = s.analyse(c.source, dir.path());
        EXPECT_LT(timer.elapsed(), 15000);
        EXPECT_TRUE(outcome.completed) << outcome.error.toStdString();
        EXPECT_EQ(s.task.VidInfo.dsMediaVideoMajorType, c.marker);
        EXPECT_EQ(s.size(), "320x240");
        EXPECT_EQ(s.task.FourCC, "none");
        EXPECT_FALSE(s.task.cutEnabled);
    }
}

TEST_F(SourceAnalysisTest, DvdTitleKeepsItsShapeAndOffersItsStreams) {
    ASSERT_TRUE(test::dvdFixture().failure.isEmpty()) << test::dvdFixture().failure.toStdString();
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    const QString title = dir.filePath("title");
    ASSERT_TRUE(test::installLister(work));
    ASSERT_TRUE(test::copyTitleSet(title, [](const QString& name) { return name; }));
    const QString first = QDir(title).filePath("VTS_01_1.VOB");

    Session s("PDA");
    s.answers.audioAnswer = 1;
    const AnalysisOutcome outcome = s.analyse(first, work);
    ASSERT_TRUE(outcome.completed) << outcome.error.toStdString();
    EXPECT_TRUE(s.task.modeDVD);
    EXPECT_EQ(s.task.dvd.titleBase, QDir(title).filePath("VTS_01"));
    EXPECT_EQ(s.task.dvd.vobCount, 1);
    ASSERT_EQ(s.answers.audioOffered.size(), 1);
    EXPECT_EQ(s.answers.audioOffered.first().size(), 2);
    EXPECT_EQ(s.task.dvd.audioStream, "129");
    EXPECT_EQ(s.task.subtitleChoices, QStringList{"Track 1 German"});
    EXPECT_EQ(s.task.Vidsize, 3000);
    EXPECT_EQ(s.size(), "320x240");
    EXPECT_EQ(s.settings.value(Slider::Volume), 60);
    EXPECT_FALSE(s.task.cutEnabled);

    // The title's subtitle stream, with the IFO as it is named on disk.
    EXPECT_FALSE(applyDvdSubtitleChoice(s.task, 1));
    ASSERT_TRUE(applyDvdSubtitleChoice(s.task, 0));
    EXPECT_EQ(s.task.sub, " -ifo \"" + QDir(title).filePath("VTS_01_0.IFO") + "\" -sid 0");

    // The next ordinary source leaves DVD mode.
    ASSERT_TRUE(s.analyse(video("small.avi", "160x120")).completed);
    EXPECT_FALSE(s.task.modeDVD);
    EXPECT_EQ(s.settings.value(Slider::Volume), 0);

    // On a wider screen the 4:3 title keeps its shape instead of taking the whole screen.
    Session wide("Tungsten T3");
    wide.answers.audioAnswer = 1;
    ASSERT_TRUE(wide.analyse(first, work).completed);
    EXPECT_EQ(wide.size(), "426x320");
}

TEST_F(SourceAnalysisTest, AnalysisThatStopsLeavesTheSourcesUnchosen) {
    ASSERT_TRUE(test::dvdFixture().failure.isEmpty()) << test::dvdFixture().failure.toStdString();
    QTemporaryDir dir;
    const QString title = dir.filePath("title");
    ASSERT_TRUE(test::copyTitleSet(title, [](const QString& name) { return name; }));

    // No title lister in the working directory: the listing cannot be made.
    Session s("PDA");
    const SourceChoice choice = chooseSources(s.task, {QDir(title).filePath("VTS_01_1.VOB")},
                                              dir.filePath("empty-work"), s.answers);
    EXPECT_FALSE(choice.opened);
    EXPECT_FALSE(choice.error.isEmpty());
    EXPECT_TRUE(s.task.Lockage);
    EXPECT_TRUE(s.task.sources.isEmpty());
    EXPECT_TRUE(s.task.outputField.isEmpty());

    // The task cannot be added then.
    TaskList list;
    EXPECT_EQ(s.task.addTo(list, {}).result, AddOutcome::Result::EmptyField);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(SourceAnalysisTest, AddedTaskFreezesTheValuesAndEmptiesTheFields) {
    Session s("Archos JBMM10/20 series");
    const QString source = video("small.avi", "160x120");
    ASSERT_TRUE(chooseSources(s.task, {source}, QString(), s.answers).opened);
    ASSERT_EQ(s.size(), "336x256");
    s.settings.setValue(Slider::VideoQuality, 30);
    s.settings.setValue(Slider::Brightness, 9);
    s.settings.setValue(Slider::Contrast, 7);
    s.task.crop = {150, 110, 4, 6};
    s.task.Coup1 = "0";
    s.task.Coup2 = "1";
    s.task.nb_audio = 2;
    // What the dimension dialog might leave: a size the device needs rounded, set by hand, so
    // that the crop leaves it as it is.
    s.settings.setVidL("360");
    s.settings.setHauteur("270");
    s.task.heightSetByHand = true;

    TaskList list;
    qint64 askedFor = 0;
    const auto roomy = [&](const QString&) { return ++askedFor, qint64(1) << 40; };
    const AddOutcome noRoom = s.task.addTo(list, [](const QString&) { return qint64(0); });
    ASSERT_EQ(noRoom.result, AddOutcome::Result::NotEnoughSpace);
    EXPECT_EQ(s.task.sources, QStringList{source});

    ASSERT_EQ(s.task.addTo(list, roomy).result, AddOutcome::Result::Added);
    EXPECT_EQ(askedFor, 1);
    ASSERT_EQ(list.size(), 1);
    const TaskRecord& t = list.records().first();
    EXPECT_EQ(t.sourcePath(), source);
    EXPECT_EQ(t.outputPath(), QFileInfo(source).path() + "/small_Archos.avi");
    EXPECT_EQ(t.size, "368x272");
    EXPECT_EQ(t.videoQuality(), "30");
    EXPECT_EQ(t.brightness, "9");
    EXPECT_EQ(t.contrast(), "7");
    EXPECT_EQ(unescapeOption(t.crop()), "150:110:4:6");
    EXPECT_EQ(t.cutStart(), "0");
    EXPECT_EQ(t.cutLength(), "1");
    EXPECT_EQ(t.audioStream(), "2");
    EXPECT_EQ(t.duration(), "1");
    EXPECT_EQ(t.fourCC(), "fmp4");
    EXPECT_EQ(t.frameRate(), "25.000");

    // The rounded width stays; the fields are empty for the next task.
    EXPECT_EQ(s.settings.vidL(), "368");
    EXPECT_TRUE(s.task.sources.isEmpty());
    EXPECT_TRUE(s.task.outputs.isEmpty());
    EXPECT_TRUE(s.task.sourceField.isEmpty());
    EXPECT_TRUE(s.task.outputField.isEmpty());
    EXPECT_EQ(s.task.Vidsize, 0);
    EXPECT_FALSE(s.task.Lockage);
    EXPECT_EQ(s.task.addTo(list, roomy).result, AddOutcome::Result::EmptyField);
}

// A source coded in fields gets the deinterlace switch, a progressive one loses it; an anamorphic
// PAL picture is fitted by the shape it is shown at.
TEST_F(SourceAnalysisTest, FieldOrderAndPixelShapeComeFromTheProbe) {
    const QStringList pal{"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:duration=1"};
    const QString interlaced =
        clip("interlaced.mpg", pal + QStringList{"-vf", "setfield=tff", "-flags", "+ilme+ildct",
                                                 "-c:v", "mpeg2video", "-q:v", "4"});
    // MPEG-4 in an AVI says it only on a decoded frame.
    const QString interlacedAvi =
        clip("interlaced.avi", pal + QStringList{"-vf", "setfield=tff", "-flags", "+ilme+ildct",
                                                 "-c:v", "mpeg4", "-q:v", "4"});
    const QString progressive =
        clip("progressive.mpg", pal + QStringList{"-c:v", "mpeg2video", "-q:v", "4"});
    const QString wide = clip(
        "wide-pal.mpg", pal + QStringList{"-vf", "setdar=16/9", "-c:v", "mpeg2video", "-q:v", "4"});

    Session s("PDA");
    s.settings.setSwitch(Switch::Deinterlace, false);
    ASSERT_TRUE(s.analyse(interlaced).completed);
    EXPECT_EQ(s.task.VidInfo.fieldOrder, "tff");
    EXPECT_TRUE(s.settings.isOn(Switch::Deinterlace));
    ASSERT_TRUE(s.analyse(progressive).completed);
    EXPECT_EQ(s.task.VidInfo.fieldOrder, "progressive");
    EXPECT_FALSE(s.settings.isOn(Switch::Deinterlace));
    ASSERT_TRUE(s.analyse(interlacedAvi).completed);
    EXPECT_EQ(s.task.VidInfo.fieldOrder, "tff");
    EXPECT_TRUE(s.settings.isOn(Switch::Deinterlace));

    ASSERT_TRUE(s.analyse(wide).completed);
    EXPECT_EQ(s.task.VidInfo.pixelAspect, "64:45");
    EXPECT_EQ(s.size(), "320x180");
    ASSERT_TRUE(s.analyse(progressive).completed);
    EXPECT_EQ(s.size(), "300x240"); // square pixels: 5:4
}

// Several sources in one add: each record carries its own size, duration, frame rate and quality
// cap, and the free space asked for is the sum of their estimates.
TEST_F(SourceAnalysisTest, EachSourceOfOneAddKeepsItsOwnNumbers) {
    const QString wide = clip("wide-2s.avi", test::testSource("640x360", 2, 440, 30) +
                                                 QStringList{"-c:v", "mpeg4", "-q:v", "2", "-c:a",
                                                             "libmp3lame", "-ac", "2"});
    const QString poor = poorClip("poor-22050.avi", 22050);

    const auto neededFor = [&](const QStringList& sources) {
        Session s("PDA");
        EXPECT_TRUE(chooseSources(s.task, sources, QString(), s.answers).opened);
        TaskList list;
        return s.task.addTo(list, [](const QString&) { return qint64(0); }).neededMb;
    };
    const qint64 wideAlone = neededFor({wide});
    const qint64 poorAlone = neededFor({poor});
    EXPECT_NEAR(neededFor({wide, poor}), wideAlone + poorAlone, 1);

    Session s("PDA");
    ASSERT_TRUE(chooseSources(s.task, {wide, poor}, QString(), s.answers).opened);
    TaskList list;
    ASSERT_EQ(s.task.addTo(list, [](const QString&) { return qint64(1) << 40; }).result,
              AddOutcome::Result::Added);
    ASSERT_EQ(list.size(), 2);
    const TaskRecord& first = list.records()[0];
    const TaskRecord& second = list.records()[1];
    EXPECT_EQ(first.size, "320x180");
    EXPECT_EQ(first.duration(), "2");
    EXPECT_EQ(first.frameRate(), "30.000");
    EXPECT_EQ(second.size, "160x120");
    EXPECT_EQ(second.duration(), "4");
    EXPECT_EQ(second.frameRate(), "25.000");
    EXPECT_EQ(second.fourCC(), "fmp4");
    // Each source is capped at its own bit rate, from the quality before any cap.
    Session alone("PDA");
    ASSERT_TRUE(alone.analyse(poor).completed);
    const QString poorQuality = QString::number(alone.settings.value(Slider::VideoQuality));
    ASSERT_LT(poorQuality.toInt(), 12);
    EXPECT_EQ(second.videoQuality(), poorQuality);
    EXPECT_EQ(first.videoQuality(), "12");

    Session reversed("PDA");
    ASSERT_TRUE(chooseSources(reversed.task, {poor, wide}, QString(), reversed.answers).opened);
    TaskList again;
    ASSERT_EQ(reversed.task.addTo(again, [](const QString&) { return qint64(1) << 40; }).result,
              AddOutcome::Result::Added);
    EXPECT_EQ(again.records()[0].videoQuality(), poorQuality);
    EXPECT_EQ(again.records()[1].videoQuality(), "12");
}

// Resizing automatically, a crop keeps the output's width and its height follows the kept
// area; otherwise the kept area is stretched to the output size.
TEST_F(SourceAnalysisTest, ACropSetsTheHeightOfTheKeptAreaWhenResizingAutomatically) {
    const QString hd = video("hd.avi", "1280x720");
    for (const auto& [automatic, size] :
         {std::pair{true, "320x160"}, std::pair{false, "320x180"}}) {
        SCOPED_TRACE(automatic);
        Session s("PDA");
        ASSERT_TRUE(chooseSources(s.task, {hd}, QString(), s.answers).opened);
        ASSERT_EQ(s.size(), "320x180");
        s.task.crop = {200, 100, 0, 0};
        s.task.heightFollowsCrop = automatic;
        TaskList list;
        ASSERT_EQ(s.task.addTo(list, [](const QString&) { return qint64(1) << 40; }).result,
                  AddOutcome::Result::Added);
        EXPECT_EQ(list.records().first().size, size);
    }
}

} // namespace
} // namespace vireo
