/*
 * Checks how the lines a player prints about a clip become fields of an EnumVid record. Some tests
 * feed lines straight to readIdentifyLines; the others let identifyProbe start a program and read
 * what it prints. Both fill a record passed by reference and return an IdentifyResult, so the
 * tests compare the two side by side. The process tests put their own mplayer.exe into a temporary
 * directory and pass that as the working directory, which decides what gets run. They need a POSIX
 * system, for the shell script and for kill.
 */
#include "media/IdentifyProbe.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/ProbeClips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace vireo {
namespace {

// Starts with the error marker already set, so a test can show that reading leaves it in place
// even when a width was found.
EnumVid failedProbe() {
    EnumVid record;
    record.dsMediaVideoMajorType = QLatin1String(kProbeError);
    return record;
}

// What the player printed for an MPEG-4/MP3 AVI, the rates printed twice as it does.
const QStringList kPlayerLines = {
    "ID_VIDEO_ID=0",           "ID_AUDIO_ID=1",
    "ID_VIDEO_CODEC=ffodivx",  "ID_FILENAME=/v/a.avi",
    "ID_DEMUXER=avi",          "ID_VIDEO_FORMAT=DX50",
    "ID_VIDEO_BITRATE=327656", "ID_VIDEO_WIDTH=320",
    "ID_VIDEO_HEIGHT=240",     "ID_VIDEO_FPS=23.976",
    "ID_VIDEO_ASPECT=0.0000",  "ID_AUDIO_FORMAT=85",
    "ID_AUDIO_BITRATE=127992", "ID_AUDIO_RATE=0",
    "ID_AUDIO_NCH=0",          "ID_START_TIME=0.00",
    "ID_LENGTH=3.04",          "ID_AUDIO_BITRATE=128000",
    "ID_AUDIO_RATE=44100",     "ID_AUDIO_NCH=2",
    "ID_AUDIO_CODEC=mpg123",   "ID_EXIT=EOF",
};

TEST(IdentifyLines, FillTheRecordAndLeaveTheMarker) {
    EnumVid record = failedProbe();
    const IdentifyResult result = readIdentifyLines(kPlayerLines, record);
    EXPECT_TRUE(result.widthFound);
    EXPECT_TRUE(result.conversionError.isEmpty());
    EXPECT_EQ(record.dsMediaVideoMajorType, u"ERROR");
    EXPECT_EQ(record.dsMediaVideoFourCC, u"DX50");
    EXPECT_EQ(record.dsMediaVideoComp, u"DivX 5");
    // Thousands, cut off and not rounded: 327656 gives 327, where rounding would give 328.
    EXPECT_EQ(record.dsMediaBitrate, 327);
    EXPECT_EQ(record.dsMediaVideoWidth, u"320");
    EXPECT_EQ(record.dsMediaVideoHeight, u"240");
    EXPECT_DOUBLE_EQ(record.FPS, 23.976);
    EXPECT_EQ(record.dsMediaAudioMajorType, u"Audio");
    EXPECT_TRUE(record.dsMediaAudioVBR);
    EXPECT_EQ(record.dsMediaAudioStreams, u"1");
    EXPECT_EQ(record.dsMediaAudioFormatTag, u"MPG123");
    EXPECT_EQ(record.dsMediaAudioFormat, u"85");
    // The later of two lines with the same key wins: 127992 would give 127, the repeated 128000
    // gives 128. The rate and channel count likewise replace their first 0.
    EXPECT_EQ(record.dsMediaAudioBitrate, 128);
    EXPECT_EQ(record.dsMediaAudioHertz, u"44100");
    EXPECT_EQ(record.dsMediaAudioChannels, u"2");
    EXPECT_EQ(record.dsMediaDuration, 3); // whole part of 3.04
}

TEST(IdentifyLines, NumbersAndConversionErrors) {
    // An empty error means that every line converted. A 0 marks a field that was never set or
    // whose value was refused, as in the last case, where the bad frame rate keeps ID_LENGTH=5
    // from being read.
    const struct {
        QStringList lines;
        qint32 duration;
        qint64 bitrate;
        const char* error;
    } cases[] = {
        {{"ID_LENGTH=10.04"}, 10, 0, ""},
        {{"ID_LENGTH=59.9"}, 59, 0, ""},
        {{"ID_LENGTH=7"}, 7, 0, ""},
        {{"ID_VIDEO_BITRATE=1999.9"}, 0, 1, ""},
        // Reading stops at a value that is no number; what came before stays.
        {{"ID_LENGTH=12", "ID_VIDEO_BITRATE=fast", "ID_LENGTH=99"},
         12,
         0,
         "'fast' is not a valid integer value"},
        {{"ID_LENGTH="}, 0, 0, "'' is not a valid integer value"},
        {{"ID_LENGTH=10,04"}, 0, 0, "'10,04' is not a valid integer value"},
        {{"ID_LENGTH=1e99"}, 0, 0, "'1e99' is not a valid integer value"},
        {{"ID_VIDEO_FPS=25,000", "ID_LENGTH=5"},
         0,
         0,
         "'25,000' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(u' ').toStdString());
        // A new record for each case, or a duration left by the case before could hide a missing
        // one.
        EnumVid record;
        const IdentifyResult result = readIdentifyLines(c.lines, record);
        EXPECT_EQ(record.dsMediaDuration, c.duration);
        EXPECT_EQ(record.dsMediaBitrate, c.bitrate);
        EXPECT_EQ(result.conversionError, QLatin1String(c.error));
        EXPECT_FALSE(result.widthFound);
    }
}

TEST(IdentifyLines, FirstKeyInTheLineDecides) {
    EnumVid record;
    // Both keys occur; ID_VIDEO_FORMAT comes first in the key order.
    readIdentifyLines({"ID_LENGTH ID_VIDEO_FORMAT=XVID"}, record);
    EXPECT_EQ(record.dsMediaVideoFourCC, u"XVID");
    EXPECT_EQ(record.dsMediaDuration, 0);
}

TEST(IdentifyProbe, OurPlayerOnARealClip) {
    const QString clip = test::probeClip(QStringLiteral("mpeg4-mp3.avi"));
    ASSERT_FALSE(clip.isEmpty());
    QTemporaryDir workDir;
    // The copy keeps the execute permission of the built program, which it needs to be started.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VIREO_BUILD_DIR "/tools/encoder-front/vireo-encoder-front"),
                            QDir(workDir.path()).filePath(QStringLiteral("mplayer.exe"))));
    EnumVid record = failedProbe();
    const IdentifyResult result = identifyProbe(clip, record, workDir.path());
    EXPECT_TRUE(result.widthFound);
    EXPECT_TRUE(result.conversionError.isEmpty()) << result.conversionError.toStdString();
    EXPECT_EQ(record.dsMediaVideoMajorType, u"ERROR");
    EXPECT_EQ(record.dsMediaVideoWidth, u"160");
    EXPECT_EQ(record.dsMediaVideoHeight, u"120");
    EXPECT_EQ(record.dsMediaVideoFourCC, u"DX50");
    EXPECT_EQ(record.dsMediaDuration, 2); // the player prints ID_LENGTH=2.50
    EXPECT_NEAR(record.FPS, 29.97, 0.01);
    EXPECT_EQ(record.dsMediaAudioHertz, u"44100");
}

// A stand-in for a player that hangs, which the real one does not do on request: it records how
// it was started, prints one line and sleeps.
TEST(IdentifyProbe, RunsThePlayerOfTheWorkingDirectoryAndStopsAHungOne) {
    QTemporaryDir workDir;
    QFile player(QDir(workDir.path()).filePath(QStringLiteral("mplayer.exe")));
    ASSERT_TRUE(player.open(QIODevice::WriteOnly));
    // The relative file names land in the process's current directory, so finding them in workDir
    // later proves where it ran. One argument per line shows how they were split. With exec, sleep
    // takes over the shell's process id, so pid.txt names the very process that hangs.
    player.write("#!/bin/sh\n"
                 "echo $$ > pid.txt\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n"
                 "echo ID_VIDEO_WIDTH=640\n"
                 "exec sleep 60\n");
    // Closed before the start: this flushes the script, and Linux refuses to execute a file still
    // open for writing.
    player.close();
    player.setPermissions(player.permissions() | QFile::ExeOwner);

    // The space, quotes and $HOME would be changed by a shell; they must reach the player
    // untouched as one argument.
    const QString source = QDir(workDir.path()).filePath(QStringLiteral("My \"clip\" $HOME.avi"));
    EnumVid record;
    QElapsedTimer clock;
    clock.start();
    const IdentifyResult result = identifyProbe(source, record, workDir.path(), 1000);
    // Well above the limit of 1000 ms, to allow for a slow machine, and well below the 60 s sleep.
    EXPECT_LT(clock.elapsed(), 10000);
    // What was printed before the stop still counts.
    EXPECT_TRUE(result.widthFound);
    EXPECT_EQ(record.dsMediaVideoWidth, u"640");

    QFile args(QDir(workDir.path()).filePath(QStringLiteral("args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()),
              "-frames\n0\n-vo\nnull\n-ao\nnull\n-identify\n" + source + "\n");
    QFile pidFile(QDir(workDir.path()).filePath(QStringLiteral("pid.txt")));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    // A failed conversion gives 0, and kill with 0 addresses the test's own process group, which
    // would succeed.
    ASSERT_GT(pid, 0);
    // Signal 0 only asks whether the process exists. One that has ended but was not waited for
    // still does, so identifyProbe must also have reaped it by now.
    EXPECT_NE(::kill(pid, 0), 0); // gone
}

TEST(IdentifyProbe, AMissingFileLeavesTheRecord) {
    QTemporaryDir workDir;
    QFile player(QDir(workDir.path()).filePath(QStringLiteral("mplayer.exe")));
    ASSERT_TRUE(player.open(QIODevice::WriteOnly));
    player.write("not a program"); // not executable: passed over
    player.close();
    EnumVid record = failedProbe();
    const IdentifyResult result = identifyProbe(
        QDir(workDir.path()).filePath(QStringLiteral("missing.avi")), record, workDir.path());
    // This flag tells failure from success; the marker cannot, as it reads the same after a good
    // probe.
    EXPECT_FALSE(result.widthFound);
    EXPECT_EQ(record.dsMediaVideoMajorType, u"ERROR");
    EXPECT_TRUE(record.dsMediaVideoWidth.isEmpty());
}

} // namespace
} // namespace vireo
