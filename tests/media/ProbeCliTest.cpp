/*
 * Runs the vireo-cli program through vireoCli and checks what a caller sees of it: exit code,
 * standard output and standard error. The tests share kFieldOrder, the expected field names in
 * printing order, and namesOf, which reduces printed lines to those names so that order and
 * completeness can be compared in one step. Readable input is a generated clip with two audio
 * streams; bad input is written into temporary folders that go away with the test. Exit code 0
 * goes with a record, 1 with a source that could not be read, and 2 with wrong arguments.
 */
#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/RunProgram.h"
#include "tests/media/ProbeClips.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vireo {
namespace {

using test::vireoCli;

// Order matters here: the plain output is compared with this list as a whole. The two AudioStream
// entries fit a clip with two audio streams and must stay last, because the marker test cuts them
// off by position.
const QStringList kFieldOrder = {
    "dsMediaOtherMajorType",
    "dsMediaOtherSubType",
    "dsMediaVideoMajorType",
    "dsMediaVideoSubType",
    "dsMediaDuration",
    "dsMediaVideoFourCC",
    "dsMediaVideoWidth",
    "dsMediaVideoHeight",
    "dsMediaVideoBitPlanes",
    "dsMediaVideoComp",
    "dsMediaAudioMajorType",
    "dsMediaAudioSubType",
    "dsMediaAudioFormatTag",
    "dsMediaAudioFormat",
    "dsMediaAudioHertz",
    "dsMediaAudioBitrate",
    "dsMediaAudioChannels",
    "dsMediaMpeg1Width",
    "dsMediaMpeg1Height",
    "dsMediaMpeg1Bits",
    "dsMediaMpeg1Comp",
    "dsMediaMpeg2Width",
    "dsMediaMpeg2Height",
    "dsMediaMpeg2Bits",
    "dsMediaMpeg2Comp",
    "dsMediaMpegAudioTag",
    "dsMediaAudioStreams",
    "dsMediaFileSize",
    "dsMediaBitrate",
    "dsMediaAudioVBR",
    "FPS",
    // Beyond the record: the picture's shape and fields, and one line per audio stream.
    "PixelAspect",
    "FieldOrder",
    "AudioStream1",
    "AudioStream2",
};

// Keeps what stands before the first '=', so a value that itself holds '=' does no harm. A line
// without '=' is kept whole and then shows up as a wrong name.
QStringList namesOf(const QStringList& lines) {
    QStringList names;
    for (const QString& line : lines)
        names << line.section(u'=', 0, 0);
    return names;
}

TEST(ProbeCli, PrintsEveryFieldInOrder) {
    const QString clip = test::probeClip(QStringLiteral("two-audio.mkv"));
    ASSERT_FALSE(clip.isEmpty());
    const auto r = vireoCli({"probe", clip});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Comparing whole lists catches a missing, extra, repeated or misplaced field alike.
    EXPECT_EQ(namesOf(lines), kFieldOrder);
    // Each entry must equal a complete line, not just a part of one. That is why the blank after
    // "UnKnown" counts, and why "dsMediaAudioFormat=" asserts an empty value.
    for (const char* line :
         {"dsMediaOtherSubType=UnKnown ", "dsMediaVideoMajorType=Video", "dsMediaDuration=3",
          "dsMediaVideoWidth=160", "dsMediaAudioStreams=2", "dsMediaAudioVBR=true",
          "dsMediaAudioFormat=", "FPS=25.0", "PixelAspect=", "FieldOrder=progressive",
          "AudioStream1=Stream 1 - Vorbis, mono", "AudioStream2=Stream 2 - MP3, mono"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}

// The same fields, as one JSON object on one line that a script can read, markers included.
TEST(ProbeCli, JsonHoldsTheSameFieldsAsOneObject) {
    const QString clip = test::probeClip(QStringLiteral("two-audio.mkv"));
    ASSERT_FALSE(clip.isEmpty());
    const QStringList plain = vireoCli({"probe", clip}).out.split(u'\n', Qt::SkipEmptyParts);
    const auto r = vireoCli({"probe", "--json", clip});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One line break in the whole output means that the object is not spread over several lines.
    ASSERT_EQ(r.out.count(u'\n'), 1);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    QStringList fromJson;
    // Rebuilds the plain lines from the object. toString() gives an empty string for a value that
    // is not a JSON string, so a duration stored as the number 3 would yield "dsMediaDuration="
    // and differ from "dsMediaDuration=3".
    for (const QString& name : kFieldOrder)
        fromJson << name + u'=' + o.value(name).toString();
    EXPECT_EQ(fromJson, plain);
    // A key missing from the object also reads as empty and would match a field that is empty in
    // the plain output. The count reveals that, and extra keys too.
    EXPECT_EQ(o.size(), kFieldOrder.size());

    // A failed probe must still print valid JSON on standard output, so a script can read the
    // marker as well as the exit code.
    const auto missing = vireoCli({"probe", "--json", clip + QStringLiteral(".gone")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(QJsonDocument::fromJson(missing.out.toUtf8())["dsMediaVideoMajorType"].toString(),
              "FILE NOT FOUND");
}

// A file the libraries cannot read is told in vireo-cli's sentence only; --verbose, on any
// command, lets the libraries' own message through.
TEST(ProbeCli, MediaLibraryMessagesOnlyWhenVerbose) {
    QTemporaryDir folder;
    const QString whole = folder.filePath(QStringLiteral("whole.mp4"));
    ASSERT_TRUE(test::ffmpeg(test::testSource(QStringLiteral("160x120"), 2, 440) +
                             QStringList{QStringLiteral("-an"), whole}));
    // The index of an MP4 comes last: the first bytes alone have none.
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString cut = folder.filePath(QStringLiteral("cut.mp4"));
    QFile head(cut);
    ASSERT_TRUE(head.open(QIODevice::WriteOnly));
    head.write(file.read(4000));
    // Closing flushes the buffered bytes; without it the other process could find an empty or
    // shorter file.
    head.close();

    const auto plain = vireoCli({"probe", cut});
    EXPECT_EQ(plain.exitCode, 1);
    // Tested for equality, so a single extra line from the libraries fails the test. The verbose
    // cases below only look for a part, since the rest of the wording belongs to the libraries.
    EXPECT_EQ(plain.err, "vireo-cli: " + cut + ": ERROR\n");
    const auto verbose = vireoCli({"probe", "--verbose", cut});
    EXPECT_EQ(verbose.exitCode, 1);
    EXPECT_TRUE(verbose.err.contains("moov atom not found")) << verbose.err.toStdString();
    // So too where a conversion checks its source: the libraries' words, then the program's.
    const auto refused =
        vireoCli({"add", "--verbose", cut, "--list", folder.filePath(QStringLiteral("l.vireo"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("moov atom not found")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(cut + ": is not a video file")) << refused.err.toStdString();
}

// FFmpeg's libraries are loaded by a command that reads a file, and only then: a program that
// links them waits some 40 ms for them before it starts.
TEST(ProbeCli, TheMediaLibrariesLoadOnlyToReadAFile) {
    const QString clip = test::probeClip(QStringLiteral("two-audio.mkv"));
    ASSERT_FALSE(clip.isEmpty());
    // Starts from the full environment, so the program runs as usual apart from LD_DEBUG. With
    // "files", the dynamic loader reports the libraries it handles on standard error.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const auto version = vireoCli({"--version"}, env);
    ASSERT_EQ(version.exitCode, 0);
    // The control for the two checks after it: if the loader reported nothing, the absence of the
    // FFmpeg libraries would prove nothing.
    EXPECT_TRUE(version.err.contains("libQt6Core")) << "LD_DEBUG says nothing here";
    EXPECT_FALSE(version.err.contains("libavcodec")) << version.err.toStdString();
    EXPECT_FALSE(version.err.contains("libavformat"));

    const auto probe = vireoCli({"probe", clip}, env);
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    EXPECT_TRUE(probe.out.contains("dsMediaVideoWidth=160"));
    EXPECT_TRUE(probe.err.contains("libavformat.so")) << probe.err.toStdString();
}

TEST(ProbeCli, MarkersExitWithOneAndUsageWithTwo) {
    QTemporaryDir folder;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing.avi"));
    const QString noise = QDir(folder.path()).filePath(QStringLiteral("noise.avi"));
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5a'));
    file.close();

    // A null marker stands for a usage error: no path, two paths or an unknown option. A folder
    // given as the source counts as a file not found, while a file of meaningless bytes is an
    // ERROR.
    const struct {
        QStringList args;
        int exitCode;
        const char* marker;
    } cases[] = {
        {{"probe", missing}, 1, "dsMediaVideoMajorType=FILE NOT FOUND"},
        {{"probe", folder.path()}, 1, "dsMediaVideoMajorType=FILE NOT FOUND"},
        {{"probe", noise}, 1, "dsMediaVideoMajorType=ERROR"},
        {{"probe"}, 2, nullptr},
        {{"probe", noise, missing}, 2, nullptr},
        {{"probe", noise, "--fast"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto r = vireoCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_FALSE(r.err.isEmpty());
        // Even an unreadable source prints a full record. The first 33 of the 35 names end with
        // FieldOrder, which leaves out just the two stream lines.
        if (c.marker) {
            // No audio stream: no stream lines.
            EXPECT_EQ(namesOf(r.out.split(u'\n', Qt::SkipEmptyParts)), kFieldOrder.mid(0, 33));
            EXPECT_TRUE(r.out.split(u'\n').contains(QLatin1String(c.marker)));
        } else {
            // Usage errors speak on standard error alone, so a script never takes them for a
            // record.
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

} // namespace
} // namespace vireo
