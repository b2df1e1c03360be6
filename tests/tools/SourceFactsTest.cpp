// What the encoder front reads of a source before it encodes it, on clips made by ffmpeg.

#include "tools/encoder-front/SourceFacts.h"
#include "media/KnownSource.h"
#include "media/MediaDetails.h"
#include "tests/tools/MediaCheck.h"
#include "tools/encoder-front/LoadedDemuxCalls.h"
#include "vocabulary/facts/FactsHandOver.h"
#include "vocabulary/facts/SourceFactsReader.h"

#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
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
    const SourceStream* video = facts.filmVideo();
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
    ASSERT_TRUE(
        makeClip(kPicture + kTone + kTone +
                 QStringList{"-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-tag:v",
                             "DX50", "-c:a", "libmp3lame", "-ac", "1", path("two.avi")}));
    const ProbedSource probed = probeSource(local("two.avi"));
    ASSERT_TRUE(probed.facts) << probed.error.toStdString();
    EXPECT_EQ(probed.facts->formatName, "avi");
    const SourceStream* video = probed.facts->filmVideo();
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

// Vireo reads a source through the libraries it links (on its own, or as it probes a file being
// added), the front through the ones it loads when it must read a source itself, and the facts
// travel between them as JSON: all agree, on the sources whose facts are the hardest to tell (a
// turned picture at an odd rate, a transport stream's unreadable tag, two sound tracks, sound
// alone).
TEST_F(SourceFactsRead, TheLinkedAndLoadedReadersAndTheHandOverAgree) {
    ASSERT_TRUE(makeClip(
        QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30000/1001:duration=2"} +
        kTone +
        QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                    path("ntsc.mp4")}));
    ASSERT_TRUE(makeClip(QStringList{"-i", path("ntsc.mp4"), "-c", "copy", "-metadata:s:v",
                                     "rotate=270", path("turned.mp4")}));
    ASSERT_TRUE(makeClip(QStringList{"-i", path("ntsc.mp4"), "-c", "copy", path("tv.ts")}));
    ASSERT_TRUE(makeClip(kPicture + kTone + kTone +
                         QStringList{"-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:a",
                                     "libmp3lame", path("two.avi")}));
    ASSERT_TRUE(makeClip(kTone + QStringList{"-c:a", "libmp3lame", path("sound.mp3")}));
    const LoadedDemuxCalls loaded = loadDemuxCalls();
    ASSERT_TRUE(loaded.calls) << loaded.error.toStdString();
    for (const char* name : {"turned.mp4", "tv.ts", "two.avi", "sound.mp3"}) {
        SCOPED_TRACE(name);
        const std::optional<SourceFacts> linked = readSourceFacts(linkedDemuxCalls(), local(name));
        ASSERT_TRUE(linked);
        EXPECT_FALSE(linked->streams.empty());
        EXPECT_EQ(readSourceFacts(*loaded.calls, local(name)), linked);
        const QByteArray text = QJsonDocument(factsToJson(*linked)).toJson();
        EXPECT_EQ(factsFromJson(QJsonDocument::fromJson(text).object()), linked);
        // The probe of a file being added leaves its facts for the task's start.
        GetMediaDetails(path(name));
        const std::optional<KnownSource> known = knownSource(path(name));
        ASSERT_TRUE(known);
        EXPECT_EQ(known->facts, linked);
    }
    EXPECT_FALSE(factsFromJson(QJsonObject{{"formatName", 3}}));
    EXPECT_FALSE(factsFromJson(QJsonObject{}));
}

// A film long enough to be encoded in two halves, in a format whose index places each key frame,
// gets the key frame next to its middle; every reader finds the same. Its length is the film's,
// also where Matroska counts from a clock that started before it.
TEST_F(SourceFactsRead, TheMiddleKeyFrameWhereTheFilmCanBeHalved) {
    const auto film = [&](int seconds, const char* name) {
        return makeClip(
            QStringList{"-f", "lavfi", "-i",
                        QStringLiteral("testsrc=size=64x48:rate=25:duration=%1").arg(seconds),
                        "-f", "lavfi", "-i",
                        QStringLiteral("sine=sample_rate=44100:duration=%1").arg(seconds), "-c:v",
                        "libx264", "-preset", "ultrafast", "-bf", "2", "-x264-params",
                        "keyint=50:min-keyint=50:scenecut=0", "-pix_fmt", "yuv420p", "-c:a",
                        "aac", path(name)});
    };
    ASSERT_TRUE(film(70, "long.mp4"));
    ASSERT_TRUE(film(30, "short.mp4"));
    ASSERT_TRUE(makeClip({"-i", path("long.mp4"), "-c", "copy", path("long.mkv")}));
    ASSERT_TRUE(makeClip({"-i", path("long.mp4"), "-c", "copy", path("long.ts")}));
    // Remuxed with its times kept: it starts 10 s in.
    ASSERT_TRUE(makeClip({"-i", path("long.mp4"), "-c", "copy", "-output_ts_offset", "10",
                          path("later.mkv")}));
    const LoadedDemuxCalls loaded = loadDemuxCalls();
    ASSERT_TRUE(loaded.calls) << loaded.error.toStdString();
    const struct {
        const char* name;
        double keyFrame; // key frames every 2 s: the one before the middle, counted from the
                         // file's start (Matroska's is the sound's, which starts a little early)
    } cases[] = {{"long.mp4", 34}, {"long.mkv", 34}, {"later.mkv", 34}, {"long.ts", 0},
                 {"short.mp4", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SourceFacts> linked = readSourceFacts(linkedDemuxCalls(), local(c.name));
        ASSERT_TRUE(linked);
        EXPECT_NEAR(linked->duration, QByteArray(c.name).startsWith("short") ? 30 : 70, 0.1);
        EXPECT_NEAR(linked->middleKeyFrame, c.keyFrame, 0.05);
        EXPECT_EQ(readSourceFacts(*loaded.calls, local(c.name)), linked);
        const QByteArray text = QJsonDocument(factsToJson(*linked)).toJson();
        EXPECT_EQ(factsFromJson(QJsonDocument::fromJson(text).object()), linked);
        GetMediaDetails(path(c.name));
        const std::optional<KnownSource> known = knownSource(path(c.name));
        ASSERT_TRUE(known);
        EXPECT_EQ(known->facts.middleKeyFrame, linked->middleKeyFrame);
    }
}

// Facts handed over hold for the file they were read from as long as it is that file unchanged:
// written over in place, replaced by another under its name, or another file, and the front
// reads the source itself.
TEST_F(SourceFactsRead, HandedOverFactsHoldOnlyForTheSameFileUnchanged) {
    ASSERT_TRUE(makeClip(kPicture + kTone + QStringList{"-c:v", "mpeg4", path("film.avi")}));
    ASSERT_TRUE(QFile::copy(path("film.avi"), path("copy.avi")));
    const QString work = path("work");
    ASSERT_TRUE(QDir().mkpath(work));
    const auto handOver = [&] {
        const std::optional<KnownSource> known = knownSource(path("film.avi"));
        ASSERT_TRUE(known);
        ASSERT_TRUE(handOverFacts(work, known->identity, known->facts));
    };
    handOver();
    const std::optional<SourceFacts> handed = handedOverFacts(work, path("film.avi"));
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->formatName, "avi");
    EXPECT_NEAR(handed->duration, 2, 0.1);
    EXPECT_FALSE(handedOverFacts(work, path("copy.avi"))) << "another file";
    EXPECT_FALSE(handedOverFacts(work, path("gone.avi")));

    QThread::msleep(20);
    {
        QFile film(path("film.avi"));
        ASSERT_TRUE(film.open(QIODevice::ReadWrite));
        const QByteArray first = film.read(4);
        film.seek(0);
        film.write(first); // the same bytes, written again
    }
    EXPECT_FALSE(handedOverFacts(work, path("film.avi"))) << "written over in place";

    handOver();
    ASSERT_TRUE(handedOverFacts(work, path("film.avi")));
    ASSERT_TRUE(QFile::remove(path("film.avi")));
    ASSERT_TRUE(QFile::copy(path("copy.avi"), path("film.avi")));
    EXPECT_FALSE(handedOverFacts(work, path("film.avi"))) << "replaced under its name";

    handOver();
    {
        QFile record(QDir(work).filePath(QLatin1String(tools::kSourceFactsFileName)));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write("{\"source\": ");
    }
    EXPECT_FALSE(handedOverFacts(work, path("film.avi"))) << "a record cut short";
}

} // namespace

// The picture encoded is the film's: covers and title cards stored as video tracks are passed
// over while a moving picture exists, and taken when nothing else is there.
TEST(FilmVideo, CoversAndStillsGiveWayToTheMovingPicture) {
    const auto stream = [](int index, const char* type, const char* codec, long long frames = 0,
                           bool cover = false, double seconds = 0) {
        SourceStream s;
        s.index = index;
        s.type = type;
        s.codec = codec;
        s.frameCount = frames;
        s.attachedPicture = cover;
        s.duration = seconds;
        return s;
    };
    const struct {
        const char* what;
        std::vector<SourceStream> streams;
        int film; // -1: none
    } cases[] = {
        {"film only", {stream(0, "video", "h264"), stream(1, "audio", "aac")}, 0},
        {"png card first", {stream(0, "video", "png"), stream(1, "video", "h264")}, 1},
        {"one-frame jpeg first", {stream(0, "video", "mjpeg", 1), stream(1, "video", "mpeg4")}, 1},
        {"flagged cover first", {stream(0, "video", "mjpeg", 0, true), stream(1, "video", "vp9")},
         1},
        {"camera mjpeg", {stream(0, "audio", "pcm_s16le"), stream(1, "video", "mjpeg", 300)}, 1},
        {"a card of 0.04 s (Matroska)",
         {stream(0, "video", "mjpeg", 0, false, 0.04), stream(1, "video", "h264", 0, false, 60)},
         1},
        {"a card of two frames (AVI)",
         {stream(0, "video", "h264", 2, false, 0.08), stream(1, "video", "mpeg4", 1500, false, 60)},
         1},
        {"two films", {stream(0, "video", "h264"), stream(1, "video", "hevc")}, 0},
        {"a still alone", {stream(0, "video", "png"), stream(1, "audio", "mp3")}, 0},
        {"a cover alone", {stream(0, "video", "png", 1, true), stream(1, "audio", "mp3")}, -1},
    };
    for (const auto& c : cases) {
        SourceFacts facts;
        facts.streams = c.streams;
        const SourceStream* film = facts.filmVideo();
        EXPECT_EQ(film ? film->index : -1, c.film) << c.what;
    }
}
