#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/RunProgram.h"
#include "tests/media/ProbeClips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vireo {
namespace {

using test::vireoCli;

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
};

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
    EXPECT_EQ(namesOf(lines), kFieldOrder);
    for (const char* line : {"dsMediaOtherSubType=UnKnown ", "dsMediaVideoMajorType=Video",
                             "dsMediaDuration=3", "dsMediaVideoWidth=160", "dsMediaAudioStreams=2",
                             "dsMediaAudioVBR=true", "dsMediaAudioFormat=", "FPS=25.0"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}

TEST(ProbeCli, MarkersExitWithOneAndUsageWithTwo) {
    QTemporaryDir folder;
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing.avi"));
    const QString noise = QDir(folder.path()).filePath(QStringLiteral("noise.avi"));
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5a'));
    file.close();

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
        if (c.marker) {
            EXPECT_EQ(namesOf(r.out.split(u'\n', Qt::SkipEmptyParts)), kFieldOrder);
            EXPECT_TRUE(r.out.split(u'\n').contains(QLatin1String(c.marker)));
        } else {
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

} // namespace
} // namespace vireo
