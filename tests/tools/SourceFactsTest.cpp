// What the encoder front reads of a source before it encodes it, on clips made by ffmpeg.

#include "tests/tools/MediaCheck.h"
#include "tools/encoder-front/SourceFacts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;
using namespace vireo::front;
using namespace vireo::test;

namespace {

class SourceFactsRead : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QByteArray local(const char* name) const { return QFile::encodeName(path(name)); }

    QTemporaryDir m_dir;
};

const QStringList kPicture{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2"};
const QStringList kTone{"-f", "lavfi", "-i", "sine=sample_rate=48000:duration=2"};

TEST_F(SourceFactsRead, APhonesTurnedRecording) {
    const char* name = "turned.mp4";
    // FFmpeg turns the tag into a display matrix only when it copies the stream.
    ASSERT_TRUE(makeClip(kPicture + kTone +
                         QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                     "yuv420p", "-c:a", "aac", "-ac", "2", path("upright.mp4")}));
    ASSERT_TRUE(makeClip(QStringList{"-i", path("upright.mp4"), "-c", "copy", "-metadata:s:v",
                                     "rotate=90", path(name)}));
    const ProbedSource probed = probeSource(local(name));
    ASSERT_TRUE(probed.facts) << probed.error.toStdString();
    const SourceFacts& facts = *probed.facts;
    EXPECT_EQ(facts.formatName, "mov,mp4,m4a,3gp,3g2,mj2");
    EXPECT_NEAR(facts.duration, 2, 0.1);
    EXPECT_GT(facts.bitRate, 0);
    ASSERT_EQ(facts.streams.size(), 2u);
    const SourceStream* video = facts.firstVideo();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->index, 0);
    EXPECT_EQ(video->codec, "h264");
    EXPECT_EQ(video->tag, "avc1");
    EXPECT_EQ(video->rotation % 180, 90);
    EXPECT_EQ(facts.shownWidth(), 240);
    EXPECT_EQ(facts.shownHeight(), 320);
    EXPECT_EQ(facts.realFps(), 25);
    EXPECT_EQ(video->frameCount, 50);
    ASSERT_EQ(facts.audioStreams().size(), 1u);
    const SourceStream& audio = *facts.audioStreams().front();
    EXPECT_EQ(audio.index, 1);
    EXPECT_EQ(audio.codec, "aac");
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
}

TEST_F(SourceFactsRead, AnAviWithItsFourCCAndTwoSoundTracks) {
    ASSERT_TRUE(makeClip(kPicture + kTone + kTone +
                         QStringList{"-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4",
                                     "-tag:v", "DX50", "-c:a", "libmp3lame", "-ac", "1",
                                     path("two.avi")}));
    const ProbedSource probed = probeSource(local("two.avi"));
    ASSERT_TRUE(probed.facts) << probed.error.toStdString();
    EXPECT_EQ(probed.facts->formatName, "avi");
    const SourceStream* video = probed.facts->firstVideo();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->tag, "DX50");
    EXPECT_EQ(video->rotation, 0);
    EXPECT_EQ(probed.facts->shownWidth(), 320);
    const auto audio = probed.facts->audioStreams();
    ASSERT_EQ(audio.size(), 2u);
    EXPECT_EQ(audio[1]->index, 2);
    EXPECT_EQ(audio[1]->codec, "mp3");
    EXPECT_EQ(audio[1]->tag, "U[0][0][0]"); // the WAVE format 0x55
    EXPECT_EQ(audio[1]->channels, 1);
}

TEST_F(SourceFactsRead, AMissingOrUnreadableFileIsRefusedWithItsReason) {
    EXPECT_EQ(probeSource(local("gone.avi")).error,
              QStringLiteral("\"%1\" cannot be found.").arg(path("gone.avi")));
    QFile text(path("notes.avi"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video at all\n");
    text.close();
    const ProbedSource probed = probeSource(local("notes.avi"));
    EXPECT_FALSE(probed.facts);
    EXPECT_EQ(probed.error, QStringLiteral("Cannot read \"%1\": not a video or sound file FFmpeg "
                                           "knows, or damaged.")
                                .arg(path("notes.avi")));
}

} // namespace
