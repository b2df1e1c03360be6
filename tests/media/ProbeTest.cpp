#include "media/EnumVidFields.h"
#include "media/MediaDetails.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/ProbeClips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace vireo {
namespace {

using test::probeClip;

QHash<QString, QString> fieldsOf(const EnumVid& record) {
    QHash<QString, QString> fields;
    for (const auto& [name, value] : enumVidFields(record))
        fields.insert(name, value);
    return fields;
}

struct ClipCase {
    const char* clip;
    QList<std::pair<const char*, const char*>> expected; // field name, text
};

// What each kind of source gives; fields not listed are checked by other cases or not at all.
const ClipCase kClipCases[] = {
    {"mpeg4-mp3.avi",
     {{"dsMediaVideoMajorType", "Video"},
      {"dsMediaOtherSubType", "UnKnown "}, // the DX50 FourCC is no subtype the record names
      {"dsMediaDuration", "2"},
      {"dsMediaVideoFourCC", "dx50"},
      {"dsMediaVideoComp", "DivX 5"},
      {"dsMediaVideoWidth", "160"},
      {"dsMediaVideoHeight", "120"},
      {"dsMediaVideoBitPlanes", "24"},
      {"dsMediaAudioMajorType", "Audio"},
      {"dsMediaAudioSubType", "MPEG1AudioPayload"},
      {"dsMediaAudioFormatTag", "MPEGLAYER3"},
      {"dsMediaAudioHertz", "44100"},
      {"dsMediaAudioChannels", "2"},
      {"dsMediaAudioBitrate", "128"}, // 16000 bytes per second × 8 div 999
      {"dsMediaAudioVBR", "true"},    // MP3 in AVI is aligned on 1152
      {"dsMediaAudioStreams", "1"},
      {"FPS", "29.97002997002997"}}},
    {"h264-aac.mp4",
     {{"dsMediaVideoMajorType", "Video"},
      {"dsMediaDuration", "3"}, // the 3.6 s audio comes last and wins over the 2 s picture
      {"dsMediaVideoFourCC", "avc1"},
      {"dsMediaVideoComp", "Unknown Codec"},
      {"dsMediaVideoWidth", "320"},
      {"dsMediaVideoHeight", "240"},
      {"dsMediaAudioMajorType", "Audio"},
      {"dsMediaAudioFormatTag", "Unknown"}, // AAC has no name among the wave format tags
      {"dsMediaAudioHertz", "48000"},
      {"dsMediaAudioChannels", "1"},
      {"dsMediaAudioStreams", "1"},
      {"FPS", "25.0"}}},
    {"mpeg2.mpg",
     {{"dsMediaVideoMajorType", "Video"},
      {"dsMediaVideoSubType", "MPEG2_VIDEO"},
      {"dsMediaDuration", "2"}, // the 2.5 s audio comes last
      // An MPEG-2 picture fills the MPEG-2 fields, not the general video ones.
      {"dsMediaMpeg2Width", "320"},
      {"dsMediaMpeg2Height", "240"},
      {"dsMediaVideoWidth", ""},
      {"dsMediaVideoFourCC", ""},
      {"dsMediaAudioSubType", "MPEG1AudioPayload"},
      {"dsMediaAudioFormatTag", "MPEG"},
      {"dsMediaAudioHertz", "48000"},
      {"dsMediaAudioChannels", "1"},
      {"dsMediaAudioBitrate", "128"},
      {"dsMediaAudioStreams", "1"},
      {"FPS", "25.0"}}},
    {"pal.dv",
     {{"dsMediaVideoMajorType", "Video"},
      {"dsMediaVideoSubType", "dvsd_"},
      {"dsMediaDuration", "2"},
      {"dsMediaVideoFourCC", "dvsd"},
      {"dsMediaVideoComp", "Digital Video (DV)"},
      {"dsMediaVideoWidth", "720"},
      {"dsMediaVideoHeight", "576"},
      {"dsMediaAudioSubType", "PCM"},
      {"dsMediaAudioFormatTag", "PCM"},
      {"dsMediaAudioHertz", "48000"},
      {"dsMediaAudioChannels", "2"},
      {"dsMediaAudioBitrate", "1537"}, // 192000 bytes per second × 8 div 999
      {"dsMediaAudioVBR", "true"},     // 16-bit stereo: alignment 4
      {"dsMediaAudioStreams", "1"},
      {"FPS", "25.0"}}},
    {"two-audio.mkv",
     {{"dsMediaVideoMajorType", "Video"},
      {"dsMediaDuration", "3"}, // no length per stream: the file's
      {"dsMediaVideoFourCC", "h264"},
      {"dsMediaVideoComp", "Intel Conferencing"},
      {"dsMediaVideoWidth", "160"},
      {"dsMediaVideoHeight", "120"},
      // The second audio stream overwrites the first's fields.
      {"dsMediaAudioFormatTag", "MPEGLAYER3"},
      {"dsMediaAudioHertz", "22050"},
      {"dsMediaAudioChannels", "1"},
      {"dsMediaAudioBitrate", "32"}, // 4000 bytes per second
      {"dsMediaAudioStreams", "2"},
      {"FPS", "25.0"}}},
    {"h264.ts",
     {{"dsMediaVideoMajorType", "Video"},
      {"dsMediaVideoFourCC", "h264"}, // the codec's, not the stream type's byte
      {"dsMediaVideoWidth", "160"},
      {"dsMediaVideoHeight", "120"}}},
    {"rgb24.avi",
     {{"dsMediaVideoSubType", "RGB24"},
      {"dsMediaVideoFourCC", "rgb"}, // compression code 0
      {"dsMediaVideoComp", "Unknown Codec"},
      {"dsMediaVideoBitPlanes", "24"},
      {"dsMediaAudioMajorType", ""},
      {"dsMediaAudioStreams", "0"},
      {"dsMediaAudioVBR", "false"}}},
    {"u8-mono.wav",
     {{"dsMediaVideoMajorType", ""},
      {"dsMediaDuration", "1"},
      {"dsMediaAudioMajorType", "Audio"},
      {"dsMediaAudioFormatTag", "PCM"},
      {"dsMediaAudioBitrate", "64"},
      {"dsMediaAudioVBR", "false"}, // alignment 1
      {"dsMediaAudioStreams", "1"},
      {"FPS", "0.0"}}}, // only a video stream sets it
};

TEST(MediaProbe, EachKindOfSourceGivesItsFields) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.clip);
        const QString path = probeClip(QLatin1String(c.clip));
        ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make " << c.clip;
        const auto fields = fieldsOf(GetMediaDetails(path));
        for (const auto& [name, text] : c.expected) {
            ASSERT_TRUE(fields.contains(QLatin1String(name))) << name;
            EXPECT_EQ(fields.value(QLatin1String(name)), QString::fromUtf8(text)) << name;
        }
    }
}

class MediaProbeBadInput : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QByteArray headOf(const QString& clip, double fraction) {
        QFile file(probeClip(clip));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.read(qint64(file.size() * fraction));
    }
    QTemporaryDir folder;
};

TEST_F(MediaProbeBadInput, GivesAMarkerOrACleanRecordAndReturns) {
    QByteArray noise(300000, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QDir(folder.path()).mkdir(QStringLiteral("folder.avi"));

    const struct {
        QString path;
        const char* marker;
    } cases[] = {
        {QDir(folder.path()).filePath(QStringLiteral("missing.avi")), "FILE NOT FOUND"},
        {QDir(folder.path()).filePath(QStringLiteral("folder.avi")), "FILE NOT FOUND"},
        {write(QStringLiteral("empty.avi"), {}), "ERROR"},
        {write(QStringLiteral("noise.avi"), noise), "ERROR"},
        // Cut before its index (written at the end), the MP4 cannot be read at all.
        {write(QStringLiteral("cut.mp4"), headOf(QStringLiteral("h264-aac.mp4"), 0.5)), "ERROR"},
        // A cut AVI still names its streams.
        {write(QStringLiteral("cut.avi"), headOf(QStringLiteral("mpeg4-mp3.avi"), 0.3)), "Video"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer clock;
        clock.start();
        const EnumVid record = GetMediaDetails(c.path);
        EXPECT_EQ(record.dsMediaVideoMajorType, QLatin1String(c.marker));
        EXPECT_LT(clock.elapsed(), 15000); // a hang, not a speed goal: the probe stops at 5 s
        if (record.dsMediaVideoMajorType != u"Video") {
            EXPECT_EQ(record.dsMediaAudioStreams, u"0");
            EXPECT_EQ(record.dsMediaDuration, 0);
        }
    }
}


// A source is probed more than once on its way into the list; the second reading of a file that
// has not changed is remembered, but a file changed or replaced under the same name is read anew.
TEST_F(MediaProbeBadInput, AFileChangedUnderTheSameNameIsReadAnew) {
    const auto bytesOf = [this](const char* clip) { return headOf(QLatin1String(clip), 1.0); };
    const QString path = write(QStringLiteral("source.avi"), bytesOf("mpeg4-mp3.avi"));
    EXPECT_EQ(GetMediaDetails(path).dsMediaVideoWidth, u"160");
    EXPECT_EQ(GetMediaDetails(path).dsMediaVideoWidth, u"160");

    // Written over in place (same inode): now a sound file.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytesOf("u8-mono.wav"));
    }
    EXPECT_EQ(GetMediaDetails(path).dsMediaVideoMajorType, QString());
    EXPECT_EQ(GetMediaDetails(path).dsMediaAudioStreams, u"1");

    // Replaced by another file renamed over it.
    const QString other = write(QStringLiteral("other.mp4"), bytesOf("h264-aac.mp4"));
    ASSERT_TRUE(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(path).constData()) == 0);
    const EnumVid replaced = GetMediaDetails(path);
    EXPECT_EQ(replaced.dsMediaVideoMajorType, u"Video");
    EXPECT_EQ(replaced.dsMediaVideoWidth, u"320");

    // Gone: not remembered either.
    QFile::remove(path);
    EXPECT_EQ(GetMediaDetails(path).dsMediaVideoMajorType, u"FILE NOT FOUND");
}

} // namespace
} // namespace vireo
