// `vireo-cli add` and `convert` on real clips: the task records the analysis and the flags make,
// the output names, the list file, then the encode (`run` after `add`, at once for `convert`),
// DVD titles, refusals and sources that cannot be read.

#include "platform/InstanceLock.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestFiles.h"
#include "tests/media/DvdFixture.h"
#include "tests/run/RunFixture.h"
#include "vocabulary/FieldHelpers.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace vireo;
using namespace vireo::test;

namespace {

class AddConvert : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        makeClip("pal.avi", testSource("720x576", 4, 440) +
                                QStringList{"-c:v", "mpeg4", "-q:v", "4", "-c:a", "libmp3lame",
                                            "-ar", "44100", "-ac", "2"});
        // About 40 kbit/s of picture with 22050 Hz mono sound.
        makeClip("poor.avi", testSource("160x120", 4, 440) +
                                 QStringList{"-c:v", "mpeg4", "-b:v", "40k", "-c:a", "libmp3lame",
                                             "-b:a", "32k", "-ar", "22050", "-ac", "1"});
    }

    // Runs vireo-cli in the test's home folder, which is then the current folder.
    ProgramResult cli(const QStringList& args, int timeoutMs = 120000) {
        TestProcess p;
        p.setProcessEnvironment(m_env);
        p.setWorkingDirectory(m_home.path());
        p.start(QStringLiteral(VIREO_BUILD_DIR "/cli/vireo-cli"), args);
        p.finishWithin(timeoutMs);
        return {p.result(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError()), p.timedOut()};
    }

    QList<TaskRecord> listAt(const QString& name) const {
        const ListLoadResult loaded = readListFile(out(name));
        EXPECT_TRUE(loaded.opened) << name.toStdString();
        EXPECT_TRUE(loaded.rejectedLines.isEmpty());
        return loaded.records;
    }

    QString copyOf(const QString& clipName, const QString& name) {
        QDir().mkpath(QFileInfo(out(name)).path());
        EXPECT_TRUE(QFile::copy(clip(clipName), out(name)));
        return out(name);
    }

    static qint64 videoFrames(const QString& path) {
        const auto video = streamOf(probeStreams(path), "video");
        return video ? video->packets : -1;
    }
};

std::string shown(const ProgramResult& r) {
    return (r.out + r.err).toStdString();
}

TEST_F(AddConvert, AddThenRunFitsAPalClipToThePda) {
    copyOf("pal.avi", "pal.avi");
    // A relative name is taken from the current folder.
    const ProgramResult r = cli({"add", "pal.avi", "--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_TRUE(r.out.contains("Added: pal.avi  ---->  pal_PocketPC.avi")) << shown(r);
    const QList<TaskRecord> list = listAt("Vireo_tasks.vireo");
    ASSERT_EQ(list.size(), 1);
    const TaskRecord& t = list.first();
    EXPECT_EQ(t.sourcePath(), out("pal.avi"));
    EXPECT_EQ(t.outputPath(), out("pal_PocketPC.avi"));
    EXPECT_EQ(t.size, "300x240"); // square pixels, 5:4
    EXPECT_EQ(t.videoQuality(), "12");
    EXPECT_EQ(t.duration(), "4");
    EXPECT_EQ(t.frameRate(), "25.000");
    EXPECT_EQ(t.fourCC(), "fmp4");
    EXPECT_EQ(t.audioStream(), "0");
    EXPECT_EQ(t.subtitleOption(), " ");
    EXPECT_EQ(t.crop(), " ");
    EXPECT_EQ(t.cutStart(), " ");
    EXPECT_TRUE(t.endPercent.isEmpty());

    const ProgramResult run = cli({"run", "Vireo_tasks.vireo", "--device", "PDA"});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    const auto video = streamOf(probeStreams(out("pal_PocketPC.avi")), "video");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 300);
    EXPECT_EQ(video->height, 240);
    EXPECT_NEAR(video->packets, videoFrames(clip("pal.avi")), 2);
}

TEST_F(AddConvert, AddThenRunKeepsAPoorSourceSmallAndItsSoundModest) {
    const QString source = copyOf("poor.avi", "poor.avi");
    const ProgramResult r = cli({"add", source, "--device", "VGA (e800)", "--list", "poor.vireo"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    const QList<TaskRecord> list = listAt("poor.vireo");
    ASSERT_EQ(list.size(), 1);
    const TaskRecord& t = list.first();
    // The VGA presets are video 50 and audio 6 (44100 Hz, 96 kbps, stereo).
    EXPECT_LT(t.videoQuality().toInt(), 50);
    EXPECT_LE(t.videoQuality().toInt() * 14 + 80, QFileInfo(source).size() / 1024 * 8 / 4);
    EXPECT_EQ(t.sampleRate(), "22050");
    EXPECT_EQ(t.audioBitrate(), "24");
    EXPECT_EQ(t.channels(), "Mono");
    EXPECT_EQ(t.size, "160x120");

    const ProgramResult run = cli({"run", "poor.vireo", "--device", "VGA (e800)"});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    const auto streams = probeStreams(out("poor_PocketPcVga.avi"));
    const auto video = streamOf(streams, "video");
    const auto audio = streamOf(streams, "audio");
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->width, 160);
    EXPECT_EQ(video->height, 120);
    // FFmpeg's AVIs end with a packet or two that repeat the last picture.
    EXPECT_NEAR(video->packets, videoFrames(source), 2);
    EXPECT_EQ(audio->sampleRate, 22050);
    EXPECT_EQ(audio->channels, 1);
}

TEST_F(AddConvert, OutputNamesForOneSourceSeveralSourcesAndAChosenOutput) {
    const QString film = copyOf("clip.avi", "a/film.MKV");
    const QString one = copyOf("clip.avi", "a/one.mpg");
    const QString two = copyOf("clip.avi", "b/two.mov");
    QDir().mkpath(out("c"));
    const struct {
        QStringList args;
        QStringList outputs;
    } cases[] = {
        {{film}, {out("a/film_PocketPC.avi")}},
        {{one, two}, {out("a/one_PocketPC.avi"), out("a/two_PocketPC.avi")}},
        // A folder takes the proposed names; a name without extension gets ".avi".
        {{one, two, "-o", "c"}, {out("c/one_PocketPC.avi"), out("c/two_PocketPC.avi")}},
        {{film, "-o", "c"}, {out("c/film_PocketPC.avi")}},
        {{film, "-o", "c/named"}, {out("c/named.avi")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QFile::remove(out("names.vireo"));
        const ProgramResult r =
            cli(QStringList{"add", "--device", "PDA", "--list", "names.vireo"} + c.args);
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        QStringList outputs;
        for (const TaskRecord& t : listAt("names.vireo"))
            outputs << t.outputPath();
        EXPECT_EQ(outputs, c.outputs);
    }
    // Several sources go to a folder: a name that is none is refused, not taken for its folder.
    const struct {
        const char* output;
        QString says;
    } refusals[] = {
        {"nodir", "the output folder " + out("nodir") + " does not exist"},
        {"c/any.avi", "with several sources, -o names the folder they go to; " + out("c/any.avi") +
                          " is not a folder"},
    };
    for (const auto& r : refusals) {
        const ProgramResult refused =
            cli({"add", "--device", "PDA", "--list", "none.vireo", one, two, "-o", r.output});
        EXPECT_EQ(refused.exitCode, 1) << shown(refused);
        EXPECT_TRUE(refused.err.contains(r.says)) << shown(refused);
    }
    EXPECT_FALSE(QFile::exists(out("none.vireo")));
}

TEST_F(AddConvert, ConvertEncodesAtOnceWithTheSwitchFlags) {
    const ProgramResult r = cli({"convert", clip("clip.avi"), "--device", "PDA", "-o", "now.avi"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_TRUE(r.out.contains("Written: " + out("now.avi"))) << shown(r);
    EXPECT_NEAR(videoFrames(out("now.avi")), 100, 1);
    EXPECT_FALSE(QFile::exists(out("Vireo_tasks.vireo")));

    const ProgramResult silent = cli({"convert", clip("clip.avi"), "--device", "PDA", "-o",
                                      "silent.avi", "--switch", "NoAudio"});
    ASSERT_EQ(silent.exitCode, 0) << shown(silent);
    const auto streams = probeStreams(out("silent.avi"));
    EXPECT_TRUE(streamOf(streams, "video"));
    EXPECT_FALSE(streamOf(streams, "audio"));
}

TEST_F(AddConvert, DeviceIsAChoiceThatFreesWhatThePreviousDeviceLocked) {
    // The iRiver locks XviD on and the audio quality; choosing the PDA frees both, and the run
    // that follows remembers the PDA.
    ASSERT_EQ(cli({"store", "set", "Software\\Razarora\\Vireo", "Device", "iRiver H340"}).exitCode,
              0);
    const ProgramResult r = cli(
        {"convert", clip("clip.avi"), "--device", "PDA", "--audio-quality", "4", "-o", "pda.avi"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    QFile log(workDir() + "Log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray report = log.readAll();
    EXPECT_TRUE(report.contains("-ovc lavc")) << report.toStdString();
    EXPECT_FALSE(report.contains("-ovc xvid"));
    EXPECT_EQ(cli({"store", "get", "Software\\Razarora\\Vireo", "Device"}).out.trimmed(), "PDA");
}

// A terminal user who never chose a device gets the PDA, not the windows' Archos with its re-muxed
// "_.avi"; a device given once is the one every later command uses. Each says which it is.
TEST_F(AddConvert, WithNoDeviceEverChosenThePdaIsUsedAndAChoiceIsRemembered) {
    const ProgramResult run = runList({record(clip("clip.avi"), out("r.avi"))});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    EXPECT_TRUE(run.out.startsWith("Device: PDA\n")) << shown(run);
    EXPECT_TRUE(run.out.contains("Written: " + out("r.avi"))) << shown(run);
    EXPECT_FALSE(QFile::exists(out("r_.avi")));

    copyOf("clip.avi", "c.avi");
    const ProgramResult added = cli({"add", "c.avi", "--list", "a.vireo"});
    ASSERT_EQ(added.exitCode, 0) << shown(added);
    EXPECT_TRUE(added.out.startsWith("Device: PDA\n")) << shown(added);
    EXPECT_EQ(listAt("a.vireo").first().outputPath(), out("c_PocketPC.avi"));
    // Nobody chose the PDA, so nothing is written for the windows to find.
    EXPECT_NE(cli({"store", "get", "Software\\Razarora\\Vireo", "Device"}).exitCode, 0);

    const ProgramResult chosen =
        cli({"add", "c.avi", "--device", "tungsten T3", "--list", "b.vireo"});
    ASSERT_EQ(chosen.exitCode, 0) << shown(chosen);
    EXPECT_TRUE(chosen.out.startsWith("Device: Tungsten T3\n")) << shown(chosen);
    EXPECT_EQ(listAt("b.vireo").first().outputPath(), out("c_PalmTungsten.avi"));
    const ProgramResult resumed = cli({"resume"});
    EXPECT_EQ(resumed.exitCode, 0) << shown(resumed);
    EXPECT_EQ(resumed.out, "Device: Tungsten T3\nNothing to resume.\n");
    const ProgramResult turned = runList({record(clip("clip.avi"), out("t.avi"))},
                                         {"--orientation", "left", "--switch", "NoAudio"});
    EXPECT_TRUE(turned.out.startsWith("Device: Tungsten T3, turned left\n")) << shown(turned);
}

// A list written by hand, or made for another device, can name a task's source as what the task
// writes, under that name or another (a hard link): the run passes that task over, leaves the
// source as it was, and encodes the tasks around it.
TEST_F(AddConvert, ARunNeverDeletesOrOverwritesATasksSource) {
    const struct {
        const char* what;
        const char* source;
        const char* output;
        const char* device;
        bool hardLink; // the output names the source through a hard link of its own
    } cases[] = {
        {"the output is the source", "s.avi", "s.avi", "PDA", false},
        {"the re-muxed copy is the source", "m_.avi", "m.avi", "Archos AV300 series", false},
        {"the re-muxed copy is a hard link", "h.avi", "l.avi", "Archos AV300 series", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = copyOf("clip.avi", c.source);
        const QString remuxed = QString(c.device) == "PDA" ? "" : "_";
        // The file the task would leave: the output, or its re-muxed copy.
        const QString kept = out(QString(c.output).replace(".avi", remuxed + ".avi"));
        if (c.hardLink) {
            ASSERT_EQ(
                ::link(QFile::encodeName(source).constData(), QFile::encodeName(kept).constData()),
                0);
        }
        const QByteArray before = readFile(source);
        const ProgramResult run =
            runList({record(clip("clip.avi"), out("before.avi")), record(source, out(c.output)),
                     record(clip("clip.avi"), out("after.avi"))},
                    {"--device", c.device, "--progress=json"});
        EXPECT_EQ(run.exitCode, 1) << shown(run);
        EXPECT_EQ(readFile(source), before);
        EXPECT_TRUE(run.err.contains("would overwrite the task's source; the task is passed over"))
            << shown(run);
        // Said as a failure of its own; the tasks before and after it are encoded.
        for (const char* name : {"before", "after"})
            EXPECT_TRUE(run.err.contains("Written: " + out(name + remuxed + ".avi"))) << shown(run);
        EXPECT_TRUE(run.err.contains("Failed: " + kept)) << shown(run);
        EXPECT_EQ(run.out.count("\"done\":true"), 3) << shown(run);
        EXPECT_FALSE(QFile::exists(workDir() + "pocketTaches.txt"));
        if (c.hardLink)
            QFile::remove(kept);
    }

    // Nor the source of a task after it: a list added to in two steps, the first task's output
    // named as the second's source, or that of a re-muxing device, which deletes it.
    for (const char* device : {"PDA", "Archos AV300 series"}) {
        SCOPED_TRACE(device);
        QFile::remove(out("later.avi"));
        const QString later = copyOf("clip.avi", "later.avi");
        const QByteArray before = readFile(later);
        const ProgramResult run =
            runList({record(clip("clip.avi"), later), record(later, out("second.avi"))},
                    {"--device", device});
        EXPECT_EQ(run.exitCode, 1) << shown(run);
        EXPECT_EQ(readFile(later), before);
        EXPECT_TRUE(run.err.contains("would overwrite the source of another task of the list (" +
                                     later + "); the task is passed over."))
            << shown(run);
        EXPECT_TRUE(run.out.contains(QString("Written: ") +
                                     out(QString(device) == "PDA" ? "second.avi" : "second_.avi")))
            << shown(run);
    }

    // Nor a file of a task before it (the user's still), a subtitle file, or the list being run.
    const QString subs = out("subs.srt");
    const QString list = out("tasks.vireo"); // where runList writes it
    auto withSubtitles = [&](TaskValues& v) { v.subtitleOption = " -sub \"" + subs + "\" "; };
    const struct {
        const char* what;
        QList<TaskRecord> tasks;
        QString kept; // the file that must come through unchanged
        QString said;
    } lists[] = {
        {"a task before it",
         {record(out("earlier.avi"), out("second.avi")),
          record(clip("clip.avi"), out("earlier.avi"))},
         out("earlier.avi"),
         "would overwrite the source of another task of the list (" + out("earlier.avi") + ")"},
        {"another task's subtitles",
         {record(clip("clip.avi"), out("s.avi"), 4, withSubtitles), record(clip("clip.avi"), subs)},
         subs,
         "would overwrite the subtitle file of another task of the list (" + subs + ")"},
        {"its own subtitles",
         {record(clip("clip.avi"), subs, 4, withSubtitles)},
         subs,
         "would overwrite the task's subtitle file"},
        {"the list", {record(clip("clip.avi"), list)}, list, "would overwrite " + list},
        {"the film of a task before it",
         {record(clip("clip.avi"), out("same.avi")), record(out("earlier.avi"), out("same.avi"))},
         out("earlier.avi"),
         "would overwrite the film of a task done before it (" + out("same.avi") + ")"},
        {"a path without its folder",
         {record(clip("clip.avi"), "rel.avi")},
         out("earlier.avi"),
         "The list names rel.avi without its folder (a list holds full paths)"},
        {"a pipe",
         {record(clip("clip.avi"), out("pipe.avi"))},
         out("earlier.avi"),
         "The output " + out("pipe.avi") + " is not a file but a device or a pipe"},
        {"a file a run makes in Vireo's folder",
         {record(clip("clip.avi"), workDir() + "divx2pass-0.log")},
         out("earlier.avi"),
         "would be written among Vireo's own files in its working folder"},
        {"Vireo's own folder",
         {record(clip("clip.avi"), workDir() + "mencoder.exe")},
         workDir() + "mencoder.exe",
         "would be written among Vireo's own files in its working folder"},
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(out("pipe.avi")).constData(), 0600), 0);
    for (const auto& c : lists) {
        SCOPED_TRACE(c.what);
        QFile::remove(out("earlier.avi"));
        copyOf("clip.avi", "earlier.avi");
        QFile srt(subs);
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:02,000\nHello\n\n");
        srt.close();
        ASSERT_TRUE(writeListFile(list, c.tasks));
        const QByteArray before = readFile(c.kept);
        const ProgramResult run = runList(c.tasks, {"--device", "PDA"});
        EXPECT_EQ(run.exitCode, 1) << shown(run);
        EXPECT_TRUE(run.err.contains(c.said + "; the task is passed over.")) << shown(run);
        EXPECT_EQ(readFile(c.kept), before);
        // The task before the one passed over is written, also when the two share an output.
        if (QString(c.what) == "the film of a task before it") {
            EXPECT_TRUE(run.out.contains("Written: " + out("same.avi"))) << shown(run);
        }
    }
}

// Nor is such a list made by `add`: a task whose output is a file a queued task reads (its
// source, its subtitle file) or writes, or whose source one of them writes (a re-muxing device
// deletes its NAME.avi), is refused; so is one that writes over its own subtitle file or the
// list itself.
TEST_F(AddConvert, AddRefusesATaskThatWritesOverAQueuedTasksFiles) {
    const QString later = copyOf("clip.avi", "later.avi");
    const QString first = copyOf("clip.avi", "first.avi");
    const QString subs = out("subs.srt");
    {
        QFile srt(subs);
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:02,000\nHello\n\n");
    }
    const QString archos = "Archos AV300 series";
    {
        QFile vrx(out("S.vrx"));
        ASSERT_TRUE(vrx.open(QIODevice::WriteOnly));
        vrx.write("[AdvancedOptions]\r\nDevice=PDA\r\n");
    }
    QDir().mkpath(out("real"));
    ASSERT_TRUE(QFile::link(out("real"), out("link")));
    const struct {
        QString device;
        QStringList queued, added; // the arguments of each add
        QString said;
    } cases[] = {
        {"PDA",
         {first, "-o", "later.avi"},
         {later, "-o", "second.avi"},
         "the source " + later + " is written by a task already in the list (its output " + later +
             ")"},
        {archos,
         {first, "-o", "later.avi"},
         {later, "-o", "second.avi"},
         "the source " + later + " is written by a task already in the list (its output " + later +
             ")"},
        {"PDA",
         {later, "-o", "second.avi"},
         {first, "-o", "later.avi"},
         "the output " + later + " would overwrite the source of a task already in the list (" +
             later + ")"},
        {"PDA",
         {first, "--subtitles", subs, "-o", "q.avi"},
         {later, "-o", subs},
         "the output " + subs +
             " would overwrite the subtitle file of a task already in the list (" + subs + ")"},
        // The same file through a link to its folder, not written yet.
        {"PDA",
         {first, "-o", "real/o.avi"},
         {later, "-o", "link/o.avi"},
         "the output " + out("link/o.avi") + " is written by a task already in the list too"},
        {"PDA",
         {first, "-o", "same.avi"},
         {later, "-o", "same.avi"},
         "the output " + out("same.avi") + " is written by a task already in the list too"},
        {"PDA",
         {first, "-o", "q.avi"},
         {later, "--subtitles", subs, "-o", subs},
         "the output " + subs + " would overwrite the subtitle file " + subs},
        {"PDA",
         {first, "-o", "q.avi"},
         {later, "--settings", "S.vrx", "-o", "S.vrx"},
         "the output " + out("S.vrx") + " is the settings file given; nothing added"},
        {"PDA",
         {first, "-o", "q.avi"},
         {later, "-o", "LIST"},
         "the output LIST is the task list LIST; nothing added"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        const QString list = QStringLiteral("q%1.vireo").arg(++i);
        auto named = [&](QStringList args) { return args.replaceInStrings("LIST", out(list)); };
        const QStringList common = {"--device", c.device, "--list", list};
        ASSERT_EQ(cli(QStringList{"add"} + c.queued + common).exitCode, 0);
        const QByteArray before = readFile(out(list));
        const ProgramResult refused = cli(QStringList{"add"} + named(c.added) + common);
        EXPECT_EQ(refused.exitCode, 1) << shown(refused);
        EXPECT_TRUE(refused.err.contains(QString(c.said).replace("LIST", out(list))))
            << shown(refused);
        EXPECT_EQ(readFile(out(list)), before);
        // Nothing is said to be replaced by a task that is not queued.
        EXPECT_FALSE(refused.err.contains("exists already")) << shown(refused);
    }
    EXPECT_TRUE(QFile::exists(subs));
}

// Each command starts afresh: the device it names gets its own presets, whatever device the
// command before it used (a wide device sets the brightness to 0, the others keep 6).
TEST_F(AddConvert, EachDeviceGetsItsOwnPictureWhateverTheLastCommandChose) {
    const QString source = copyOf("clip.avi", "c.avi");
    const struct {
        const char* device;
        const char* brightness;
    } cases[] = {{"VGA (e800)", "0"}, {"PDA", "6"}, {"PDA", "6"}, {"VGA (e800)", "0"}};
    int i = 0;
    for (const auto& c : cases) {
        const QString list = QStringLiteral("l%1.vireo").arg(++i);
        const ProgramResult r = cli({"add", source, "--device", c.device, "--list", list});
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        EXPECT_EQ(listAt(list).first().brightness, c.brightness) << i << " " << c.device;
        EXPECT_EQ(listAt(list).first().colour(), "36") << i;
    }
}

TEST_F(AddConvert, ASourceNamedWithADashFollowsTheEndOfTheOptions) {
    copyOf("clip.avi", "-clip.avi");
    const ProgramResult taken = cli({"add", "--list", "dash.vireo", "--", "-clip.avi"});
    ASSERT_EQ(taken.exitCode, 0) << shown(taken);
    EXPECT_EQ(listAt("dash.vireo").first().sourcePath(), out("-clip.avi"));

    const ProgramResult refused = cli({"add", "--list", "none.vireo", "-clip.avi"});
    EXPECT_EQ(refused.exitCode, 2) << shown(refused);
    EXPECT_FALSE(QFile::exists(out("none.vireo")));
}

TEST_F(AddConvert, FlagsComeAfterTheSettingsFileWhichComesAfterThePresets) {
    const QString source = clip("pal.avi");
    QFile vrx(out("mine.vrx"));
    ASSERT_TRUE(vrx.open(QIODevice::WriteOnly));
    vrx.write("[Options]\r\nVideoQuality=7\r\nAudioQuality=3\r\nAudioFrequency=2\r\n"
              "AudioBitrate=52\r\nBrightness=20\r\nSaturation=50\r\n"
              "[AdvancedOptions]\r\nDevice=PDA\r\nOrientation=Normal\r\n");
    vrx.close();

    ASSERT_EQ(cli({"add", source, "--settings", "mine.vrx", "--list", "vrx.vireo"}).exitCode, 0);
    const TaskRecord fromFile = listAt("vrx.vireo").first();
    EXPECT_EQ(fromFile.outputPath(), QFileInfo(source).path() + "/pal_PocketPC.avi");
    EXPECT_EQ(fromFile.videoQuality(), "7");
    EXPECT_EQ(fromFile.sampleRate(), "44100");
    EXPECT_EQ(fromFile.audioBitrate(), "48");
    EXPECT_EQ(fromFile.brightness, "20");
    EXPECT_EQ(fromFile.colour(), "50");

    const ProgramResult r = cli({"add",
                                 source,
                                 "--settings",
                                 "mine.vrx",
                                 "--list",
                                 "flags.vireo",
                                 "--video-quality",
                                 "3",
                                 "--audio-quality",
                                 "4",
                                 "--brightness",
                                 "5",
                                 "--colours",
                                 "40",
                                 "--contrast",
                                 "20",
                                 "--volume",
                                 "100",
                                 "--crop",
                                 "640:480:40:48",
                                 "--cut",
                                 "1:2"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    const TaskRecord t = listAt("flags.vireo").first();
    EXPECT_EQ(t.videoQuality(), "3");
    EXPECT_EQ(t.channels(), "Stereo");
    EXPECT_EQ(t.audioBitrate(), "64");
    EXPECT_EQ(t.brightness, "5");
    EXPECT_EQ(t.colour(), "40");
    EXPECT_EQ(t.contrast(), "20");
    EXPECT_EQ(t.volume(), "100");
    EXPECT_EQ(t.crop(), "640:480:40:48");
    EXPECT_EQ(t.cutStart(), "1");
    EXPECT_EQ(t.cutLength(), "2");

    // A file that holds no settings (a film, an empty file given by mistake) would only load
    // the defaults: refused, and nothing is added.
    QFile empty(out("empty.vrx"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const QString& wrong : {QStringLiteral("empty.vrx"), source}) {
        const ProgramResult refused =
            cli({"add", source, "--settings", wrong, "--list", "wrong.vireo"});
        EXPECT_EQ(refused.exitCode, 2) << shown(refused);
        EXPECT_TRUE(refused.err.contains("holds no Vireo settings")) << shown(refused);
        EXPECT_FALSE(QFile::exists(out("wrong.vireo")));
    }
    // Nor is a named pipe waited on until something writes into it.
    ASSERT_EQ(::mkfifo(out("pipe.vrx").toLocal8Bit().constData(), 0600), 0);
    const ProgramResult piped =
        cli({"add", source, "--settings", "pipe.vrx", "--list", "wrong.vireo"});
    EXPECT_EQ(piped.exitCode, 2) << shown(piped);
    EXPECT_TRUE(piped.err.contains("no settings file")) << shown(piped);
}

TEST_F(AddConvert, SubtitleFileBesideTheSource) {
    const QString source = copyOf("clip.avi", "m.avi");
    QFile srt(out("m.srt"));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,500 --> 00:00:02,000\nHello\n");
    srt.close();
    QFile other(out("other.srt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    const struct {
        QStringList flags;
        QString option;
    } cases[] = {
        {{}, " -sub \"" + out("m.srt") + "\" "},
        {{"--subtitles", "auto"}, " -sub \"" + out("m.srt") + "\" "},
        {{"--subtitles", "none"}, " "},
        {{"--subtitles", "other.srt"}, " -sub \"" + out("other.srt") + "\" "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.join(' ').toStdString());
        QFile::remove(out("subs.vireo"));
        const ProgramResult r = cli(QStringList{"add", source, "--list", "subs.vireo"} + c.flags);
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        EXPECT_EQ(unescapeOption(listAt("subs.vireo").first().subtitleOption()), c.option);
    }
    // --quiet gives the outcome alone, not what the analysis found beside the source.
    const ProgramResult quiet =
        cli({"convert", source, "--device", "PDA", "-o", out("q.avi"), "--quiet"});
    ASSERT_EQ(quiet.exitCode, 0) << shown(quiet);
    EXPECT_EQ(quiet.out, "Written: " + out("q.avi") + "\nReport: " + workDir() + "Log.txt\n");
}

// The subtitle file chosen for a task is burnt into the picture: at the cue's time the bottom
// of the frame is not what the same encode without subtitles shows.
TEST_F(AddConvert, ASubtitleFileIsBurntIntoThePictureAtItsTime) {
    QFile srt(out("cue.srt"));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:01,000 --> 00:00:03,000\nHELLO WORLD\n");
    srt.close();
    // The picture's bottom eighth at a time, as grey bytes.
    const auto bottomAt = [](const QString& path, const char* seconds) {
        TestProcess p;
        p.start(QStringLiteral("ffmpeg"),
                {"-v", "error", "-ss", seconds, "-i", path, "-vf", "crop=iw:ih/8:0:ih*7/8",
                 "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
        p.finishWithin(60000);
        return p.readAllStandardOutput();
    };
    // Bytes that differ clearly between the two encodes at a time.
    const auto changedAt = [&](const char* seconds) {
        const QByteArray plain = bottomAt(out("plain.avi"), seconds);
        const QByteArray subtitled = bottomAt(out("subtitled.avi"), seconds);
        EXPECT_GT(plain.size(), 0);
        EXPECT_EQ(plain.size(), subtitled.size());
        int changed = 0;
        for (qsizetype i = 0; i < qMin(plain.size(), subtitled.size()); ++i)
            changed += std::abs(int(quint8(plain[i])) - int(quint8(subtitled[i]))) > 60 ? 1 : 0;
        return changed;
    };
    for (const auto& [output, subtitles] :
         {std::pair("plain.avi", "none"), std::pair("subtitled.avi", "cue.srt")}) {
        const ProgramResult r = cli({"convert", clip("clip.avi"), "--device", "PDA", "--subtitles",
                                     subtitles, "-o", output});
        ASSERT_EQ(r.exitCode, 0) << shown(r);
    }
    EXPECT_GT(changedAt("2"), 100) << "no subtitle drawn";
    // Before the cue the two pictures agree: the difference is the subtitle.
    EXPECT_LT(changedAt("0.4"), 20);
}

TEST_F(AddConvert, SubtitleFilesNamedWithDelimitersAreBurntInOrRefused) {
    const QByteArray cue = "1\n00:00:00,500 --> 00:00:03,000\nHello\n";
    const QString listed = out("sp ace, comma; semi $(touch CANARY).srt");
    QFile file(listed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cue);
    file.close();
    const ProgramResult r = cli({"convert", clip("clip.avi"), "--device", "PDA", "--subtitles",
                                 listed, "-o", "subbed.avi"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    QFile log(workDir() + "Log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("Cannot load subtitles")); // read as one file
    EXPECT_FALSE(QFile::exists(out("CANARY")));
    EXPECT_FALSE(QFile::exists(workDir() + "CANARY"));

    // A name that would come back from the task record as another one is refused.
    ASSERT_TRUE(QFile::copy(listed, out("a_comma_b.srt")));
    const ProgramResult refused = cli(
        {"add", clip("clip.avi"), "--subtitles", out("a_comma_b.srt"), "--list", "never.vireo"});
    EXPECT_NE(refused.exitCode, 0) << shown(refused);
    EXPECT_TRUE(refused.err.contains("cannot be kept in a task record")) << shown(refused);
    EXPECT_FALSE(QFile::exists(out("never.vireo")));
}

TEST_F(AddConvert, WhatANewUserMeetsIsSaidPlainly) {
    // A device that cannot turn refuses an orientation, before anything is encoded.
    const ProgramResult turned = cli(
        {"convert", clip("clip.avi"), "--device", "PC", "--orientation", "left", "-o", "pc.avi"});
    EXPECT_EQ(turned.exitCode, 2) << shown(turned);
    EXPECT_TRUE(turned.err.contains("PC does not turn")) << shown(turned);
    EXPECT_FALSE(QFile::exists(out("pc.avi")));

    // A re-muxing device's real output is the one said to be replaced.
    QFile old(out("z_.avi"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("precious");
    old.close();
    const ProgramResult remux = cli({"convert", clip("clip.avi"), "--device", "Archos AV300 series",
                                     "-o", "z.avi", "--progress=json"});
    EXPECT_EQ(remux.exitCode, 0) << shown(remux);
    EXPECT_TRUE(remux.err.contains(out("z_.avi") + " exists already and will be replaced"))
        << shown(remux);
    // Its progress names that file too, as its end line and its outcome do.
    EXPECT_FALSE(remux.out.contains("\"task\":\"" + out("z.avi"))) << shown(remux);
    EXPECT_TRUE(remux.out.contains("\"task\":\"" + out("z_.avi") + "\",\"written\":true}"))
        << shown(remux);

    // A file that exists but holds no media is not called missing.
    QFile text(out("t.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello\n");
    text.close();
    const ProgramResult probed = cli({"probe", out("t.mp4")});
    EXPECT_EQ(probed.exitCode, 1);
    EXPECT_FALSE(probed.err.contains("FILE NOT FOUND")) << shown(probed);
}

TEST_F(AddConvert, DvdTitleThroughAddThenRun) {
    ASSERT_TRUE(dvdFixture().failure.isEmpty()) << dvdFixture().failure.toStdString();
    const QString title = out("dvd");
    ASSERT_TRUE(copyTitleSet(title, [](const QString& name) { return name; }));
    const QString first = title + "/VTS_01_1.VOB";

    const ProgramResult offered = cli({"add", first, "--device", "PDA", "--list", "offer.vireo"});
    ASSERT_EQ(offered.exitCode, 0) << shown(offered);
    EXPECT_TRUE(offered.out.contains("Audio streams: 1 ")) << shown(offered);
    EXPECT_TRUE(offered.out.contains("DVD subtitles: 1 Track 1 German")) << shown(offered);

    const ProgramResult r = cli({"add", first, "--device", "PDA", "--audio-stream", "2",
                                 "--dvd-subtitle", "1", "--list", "dvd.vireo"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    const QList<TaskRecord> list = listAt("dvd.vireo");
    ASSERT_EQ(list.size(), 1);
    const TaskRecord& t = list.first();
    ASSERT_TRUE(t.isDvd());
    EXPECT_EQ(t.vobCount(), 1);
    EXPECT_EQ(t.audioStream(), "129");
    EXPECT_EQ(unescapePath(t.titleBase()), title + "/VTS_01");
    EXPECT_EQ(t.outputPath(), title + "/VTS_01_1_PocketPC.avi");
    EXPECT_EQ(unescapeOption(t.subtitleOption()), " -ifo \"" + title + "/VTS_01_0.IFO\" -sid 0");
    EXPECT_EQ(t.duration(), "3");
    EXPECT_EQ(t.volume(), "60");
    EXPECT_EQ(t.size, "320x240");

    const ProgramResult run = cli({"run", "offer.vireo", "--device", "PDA"});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    const auto video = streamOf(probeStreams(title + "/VTS_01_1_PocketPC.avi"), "video");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 320);
    EXPECT_NEAR(double(video->packets), 75, 2);

    // A title copied without its IFO lists no streams: it is added with the default audio
    // stream and encodes.
    ASSERT_TRUE(QFile::remove(title + "/VTS_01_0.IFO"));
    QFile::remove(title + "/VTS_01_0.BUP");
    const ProgramResult bare =
        cli({"add", first, "--device", "PDA", "--list", "bare.vireo", "-o", "bare.avi"});
    ASSERT_EQ(bare.exitCode, 0) << shown(bare);
    EXPECT_FALSE(bare.out.contains("Audio streams:")) << shown(bare);
    const QList<TaskRecord> bareList = listAt("bare.vireo");
    ASSERT_EQ(bareList.size(), 1);
    EXPECT_TRUE(bareList.first().isDvd());
    EXPECT_EQ(bareList.first().audioStream(), "0");
    EXPECT_EQ(unescapePath(bareList.first().titleBase()), title + "/VTS_01");
    EXPECT_EQ(bareList.first().outputPath(), out("bare.avi"));

    const ProgramResult bareRun = cli({"run", "bare.vireo", "--device", "PDA"});
    ASSERT_EQ(bareRun.exitCode, 0) << shown(bareRun);
    const auto bareVideo = streamOf(probeStreams(out("bare.avi")), "video");
    ASSERT_TRUE(bareVideo);
    EXPECT_NEAR(double(bareVideo->packets), 75, 2);

    // A file of the part's name in another case is the part Vireo would read: no output.
    const ProgramResult twin =
        cli({"add", clip("clip.avi"), "-o", title + "/vts_01_1.vob", "--list", "bare.vireo"});
    EXPECT_EQ(twin.exitCode, 1) << shown(twin);
    EXPECT_TRUE(twin.err.contains("would overwrite the source of a task already in the list (" +
                                  first + ")"))
        << shown(twin);

    // A title among other sources, first or not, is refused rather than read in part or alone.
    for (const QStringList& sources :
         {QStringList{first, clip("clip.avi")}, QStringList{clip("clip.avi"), first}}) {
        const ProgramResult mixed =
            cli(QStringList{"add"} + sources + QStringList{"--list", "mixed.vireo"});
        EXPECT_EQ(mixed.exitCode, 1) << shown(mixed);
        EXPECT_TRUE(mixed.err.contains(first + ": a DVD title is added on its own"))
            << shown(mixed);
    }
    EXPECT_FALSE(QFile::exists(out("mixed.vireo")));
}

// On Linux a backslash is part of a file name: the output keeps every one of them, and the
// progress line and the end of the run show the whole name.
TEST_F(AddConvert, BackslashesInTheSourceNameAreKept) {
    // Long enough for the progress line to be printed while it runs, on a quiet machine too
    // (which encodes 15 s of this picture in half a second): four times 15 s, joined without
    // encoding.
    makeClip("long.avi", testSource("640x480", 15, 440) +
                             QStringList{"-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame"});
    joinedClip("longer.avi", "long.avi", 4);
    const QString base = "a\\b\\\\c\\"; // single, doubled and at the end
    const QString source = copyOf("longer.avi", "v/" + base + ".avi");
    const ProgramResult r = cli({"convert", source, "--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    const QString output = out("v/" + base + "_PocketPC.avi");
    // Whole: about 1500 pictures, each of the three joins of the copies may add one.
    EXPECT_NEAR(videoFrames(output), videoFrames(source), 5);
    EXPECT_EQ(QDir(out("v")).entryList(QDir::Files, QDir::Name),
              QStringList({base + ".avi", base + "_PocketPC.avi"}));
    EXPECT_TRUE(r.out.contains("Converting: " + base + ".avi  ---->  " + base + "_PocketPC.avi"))
        << shown(r);
    EXPECT_TRUE(r.out.contains("%  " + base + "_PocketPC.avi")) << shown(r);
    EXPECT_TRUE(r.out.contains("Written: " + output)) << shown(r);
}

// A source that cannot be converted is refused with one sentence before anything is queued,
// analysed or encoded: no list, no output, no working directory an encoder would have used.
TEST_F(AddConvert, UnusableSourcesAreRefusedBeforeAnythingRuns) {
    makeClip("tone.mp3",
             {"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "libmp3lame"});
    copyOf("tone.mp3", "tone.avi");
    QDir().mkpath(out("folder.avi"));
    QFile(out("empty.avi")).open(QIODevice::WriteOnly);
    {
        QFile noise(out("noise.avi"));
        ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
        QRandomGenerator random(1234);
        QByteArray bytes(200000, '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        noise.write(bytes);
        QFile text(out("notes.mp4"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("These are my notes, not a film.\n");
    }
    copyOf("clip.avi", "locked.avi");
    copyOf("clip.avi", "film.vob"); // a lone .vob, no title's first part
    QFile::setPermissions(out("locked.avi"), QFileDevice::Permissions());
    const bool root = geteuid() == 0; // reads whatever the permissions say

    struct Case {
        const char* name;
        const char* says;
    };
    QList<Case> cases = {
        {"missing.avi", "no such file"},
        {"folder.avi", "is a folder"},
        {"film.vob", "is not the first part of a DVD title (a file named like VTS_01_1.VOB, beside "
                     "its other parts), which is what a title is read from"},
        {"empty.avi", "is an empty file, not a video"},
        {"noise.avi", "is not a video file"},
        {"notes.mp4", "is not a video file"},
        {"tone.avi", "holds sound only, no video stream"},
    };
    if (!root)
        cases.append(Case{"locked.avi", "permission denied (it cannot be read)"});
    for (const Case& c : cases) {
        for (const char* command : {"add", "convert"}) {
            SCOPED_TRACE(std::string(command) + " " + c.name);
            QElapsedTimer timer;
            timer.start();
            // A good source beside it changes nothing: every source is checked first.
            const ProgramResult r =
                cli({command, clip("clip.avi"), c.name, "--device", "PDA", "-o", "."});
            EXPECT_EQ(r.exitCode, 1) << shown(r);
            EXPECT_EQ(r.err, "vireo-cli: " + out(c.name) + ": " + c.says +
                                 (QString(c.says).endsWith("video file")
                                      ? " (no known format could read it)\n"
                                      : "\n"))
                << shown(r);
            EXPECT_TRUE(r.out.isEmpty()) << shown(r);
            EXPECT_LT(timer.elapsed(), 30000);
        }
    }
    // A name that is not UTF-8 (a file from an old Latin-1 system) reaches the program with its
    // byte replaced: as a source, an output or a list, it is refused before anything is written
    // under the replaced name. Named through the shell, which passes the byte as it is.
    {
        const QByteArray bytes = QFile::encodeName(out("caf")) + "\xe9.avi";
        std::FILE* file = std::fopen(bytes.constData(), "wb");
        ASSERT_TRUE(file);
        std::fputs("not looked at", file);
        std::fclose(file);
        copyOf("clip.avi", "clip.avi");
        for (const char* args :
             {"add \"$(printf 'caf\\351.avi')\"", "add clip.avi -o \"$(printf 'o\\351.avi')\"",
              "add clip.avi --list \"$(printf 'L\\351.vireo')\""}) {
            SCOPED_TRACE(args);
            TestProcess p;
            p.setProcessEnvironment(m_env);
            p.setWorkingDirectory(m_home.path());
            p.start("/bin/sh", {"-c", QString("exec \"$0\" ") + args + " --device PDA",
                                QStringLiteral(VIREO_BUILD_DIR "/cli/vireo-cli")});
            p.finishWithin(60000);
            const QString err = QString::fromUtf8(p.readAllStandardError());
            EXPECT_EQ(p.result(), 2) << err.toStdString();
            EXPECT_TRUE(err.contains(": its name is not valid UTF-8 and cannot be opened under it"))
                << err.toStdString();
            EXPECT_EQ(QDir(m_home.path()).entryList({"*\uFFFD*"}), QStringList());
        }
        ::unlink(bytes.constData());
        QFile::remove(out("clip.avi"));
    }

    // Every bad source gets its sentence.
    const ProgramResult both = cli({"add", "missing.avi", "folder.avi"});
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_EQ(both.err.count('\n'), 2) << shown(both);

    EXPECT_FALSE(QFile::exists(out("Vireo_tasks.vireo")));
    EXPECT_FALSE(QFile::exists(out("clip_PocketPC.avi")));
    EXPECT_FALSE(QFile::exists(workDir()));
}

// The outputs are checked once they are named: a folder that is missing or cannot be written,
// and an output, or the re-muxed "_.avi" copy a container step writes, that is a source.
TEST_F(AddConvert, OutputsThatCannotBeWrittenAreRefusedBeforeAnythingRuns) {
    const QString source = copyOf("clip.avi", "s/film.avi");
    const QString remuxed = copyOf("clip.avi", "s/take_.avi");
    QDir().mkpath(out("shut"));
    QFile::setPermissions(out("shut"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool root = geteuid() == 0;

    struct Case {
        QStringList args;
        QString says;
    };
    QList<Case> cases = {
        {{source, "-o", "nowhere/film.avi"},
         "the output folder " + out("nowhere") + " does not exist"},
        {{source, "-o", source}, "the output " + source + " would overwrite the source " + source},
        // The Archos's copy of take.avi is take_.avi, the source.
        {{remuxed, "--device", "archos av400 series", "-o", out("s/take.avi")},
         "the output " + remuxed + " would overwrite the source " + remuxed},
        // A folder where the copy must go.
        {{source, "--device", "archos av400 series", "-o", out("held.avi")},
         "the output " + out("held_.avi") + " is a folder"},
    };
    QDir().mkpath(out("held_.avi"));
    if (!root)
        cases.append(
            {{source, "-o", "shut/film.avi"},
             "the output folder " + out("shut") + " cannot be written (permission denied)"});
    for (const Case& c : cases) {
        for (const char* command : {"add", "convert"}) {
            SCOPED_TRACE(std::string(command) + " " + c.args.join(' ').toStdString());
            const ProgramResult r = cli(QStringList{command} + c.args);
            EXPECT_EQ(r.exitCode, 1) << shown(r);
            EXPECT_TRUE(r.err.endsWith("vireo-cli: " + c.says + "\n")) << shown(r);
            EXPECT_FALSE(r.out.contains("Converting:")) << shown(r);
            EXPECT_FALSE(QFile::exists(workDir() + "temp.sh"));
            EXPECT_FALSE(QFile::exists(workDir() + "Log.txt"));
        }
    }
    QFile::setPermissions(out("shut"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(QFile::exists(out("Vireo_tasks.vireo")));
    EXPECT_EQ(QDir(out("s")).entryList(QDir::Files), QStringList({"film.avi", "take_.avi"}));
    EXPECT_EQ(videoFrames(source), 100);
    EXPECT_EQ(videoFrames(remuxed), 100);
}

TEST_F(AddConvert, RefusalsExitWithOneAndChangeNothing) {
    // A source lasting 231 days: the estimate is far beyond any disk.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=1/10000000:duration=20000000",
                        "-c:v", "mjpeg", out("long.mkv")}));
    const ProgramResult space =
        cli({"add", "long.mkv", "--device", "PC", "--video-quality", "199", "--list", "r.vireo"});
    EXPECT_EQ(space.exitCode, 1) << shown(space);
    EXPECT_TRUE(space.err.contains("not enough free space")) << shown(space);
    EXPECT_TRUE(space.err.contains(QRegularExpression("\nFree space : \\d+ Mo\nNeeded space : "
                                                      "\\d+ Mo")))
        << shown(space);

    const QString odd = copyOf("clip.avi", "a_comma_b.avi");
    const ProgramResult unstorable = cli({"add", odd, "--list", "r.vireo"});
    EXPECT_EQ(unstorable.exitCode, 1) << shown(unstorable);
    EXPECT_TRUE(unstorable.err.contains("cannot be kept in a task record")) << shown(unstorable);

    const QString source = copyOf("clip.avi", "own.avi");
    const ProgramResult itself = cli({"add", source, "-o", source, "--list", "r.vireo"});
    EXPECT_EQ(itself.exitCode, 1) << shown(itself);
    EXPECT_TRUE(itself.err.contains("would overwrite the source")) << shown(itself);

    // The analysis uses the working directory an encoding may be using: one Vireo at a time.
    {
        QDir().mkpath(workDir());
        const InstanceLock running(workDir());
        ASSERT_TRUE(running.acquired());
        const ProgramResult busy = cli({"add", source, "-o", "other.avi", "--list", "r.vireo"});
        EXPECT_EQ(busy.exitCode, 1) << shown(busy);
        EXPECT_TRUE(busy.err.contains("already running")) << shown(busy);
    }

    EXPECT_FALSE(QFile::exists(out("r.vireo")));
    EXPECT_EQ(videoFrames(source), 100);
}

TEST_F(AddConvert, ExistingListKeepsItsTasksAndLeavesOutBadLines) {
    const QString source = clip("clip.avi");
    ASSERT_EQ(cli({"add", source, "--list", "keep.vireo"}).exitCode, 0);
    QFile list(out("keep.vireo"));
    ASSERT_TRUE(list.open(QIODevice::Append));
    list.write("not a task\r\n");
    list.close();

    const ProgramResult r = cli({"add", source, "-o", "other.avi", "--list", "keep.vireo"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_TRUE(r.err.contains("line 2 is not a task")) << shown(r);
    EXPECT_TRUE(r.out.contains("(2 tasks)")) << shown(r);
    EXPECT_EQ(listAt("keep.vireo").size(), 2);

    // A file that holds no task at all is not a list to rewrite.
    QFile notes(out("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("my notes\n");
    notes.close();
    const ProgramResult refused = cli({"add", source, "--list", "notes.txt"});
    EXPECT_EQ(refused.exitCode, 1) << shown(refused);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "my notes\n");

    // A list naming a file in another encoding (Latin-1 "caf\xe9.avi") is neither rewritten by
    // add, which would replace the byte, nor run under a name that is not the file's.
    QByteArray latin;
    for (const QByteArray& line : readFile(out("keep.vireo")).split('\n'))
        if (line.contains(QFile::encodeName(out("other.avi"))))
            latin = line;
    ASSERT_FALSE(latin.isEmpty());
    latin.replace(QFile::encodeName(out("other.avi")), QFile::encodeName(out("caf")) + "\xe9.avi");
    QFile odd(out("latin.vireo"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.write(latin + '\n');
    odd.close();
    const ProgramResult kept = cli({"add", source, "-o", "third.avi", "--list", "latin.vireo"});
    EXPECT_EQ(kept.exitCode, 1) << shown(kept);
    EXPECT_TRUE(kept.err.contains("names files with bytes that are not valid UTF-8"))
        << shown(kept);
    EXPECT_EQ(readFile(out("latin.vireo")), latin + '\n');
    const ProgramResult run = cli({"run", "latin.vireo", "--device", "PDA"});
    EXPECT_EQ(run.exitCode, 1) << shown(run);
    EXPECT_TRUE(run.err.contains("bytes that are not valid UTF-8, so not as it is on the disk; "
                                 "the task is passed over."))
        << shown(run);
    EXPECT_EQ(QDir(m_home.path()).entryList({"caf*"}), QStringList());
}

TEST_F(AddConvert, BadUsageExitsWithTwo) {
    const QString source = clip("clip.avi");
    const QList<QStringList> cases = {
        {"add"},
        {"add", source, "--crop", "1:2"},
        {"add", source, "--cut", "a:b"},
        {"add", source, "--video-quality", "high"},
        {"add", source, "--device", "PDA", "--video-quality", "21"},
        {"add", source, "--audio-stream", "2"},
        {"add", source, "--dvd-subtitle", "1"},
        {"add", source, "--subtitles", "missing.srt"},
        {"add", source, "--cut", "9:1"},
        {"add", source, "--cut", "3:5"}, // the 4-second clip ends before the part does
        {"add", source, "--unknown"},
        {"convert", source, "--list", "x.vireo"},
        // Unknown names and values are refused, never taken as the PDA or as nothing.
        {"add", source, "--device", "Bogus"},
        {"convert", source, "--device", "pda", "--orientation", "Sideways"},
        {"convert", source, "--fps", "0"},
        {"run", "x.vireo", "--fps", "abc"},
        {"resume", "--device", "VGA"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramResult r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << shown(r);
        EXPECT_TRUE(r.err.startsWith("vireo-cli: ")) << shown(r);
    }
    EXPECT_FALSE(QFile::exists(out("Vireo_tasks.vireo")));
}

} // namespace
