// The encoder front run for real, as the encoding script runs it: "./mencoder.exe" in a working
// directory, on clips made by ffmpeg, with the option texts Vireo builds. Every encode is checked
// with ffprobe, frame count included: a short count is a failed encode whatever the exit status.

#include "media/KnownSource.h"
#include "platform/ValueStore.h"
#include "tests/media/DvdFixture.h"
#include "tests/tools/MediaCheck.h"
#include "vocabulary/ToolContract.h"
#include "vocabulary/facts/FactsHandOver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>
#include <sched.h>
#include <sys/mount.h>

using namespace vireo;
using namespace vireo::test;

namespace {

const QString kFront = QStringLiteral(VIREO_BUILD_DIR "/tools/encoder-front/vireo-encoder-front");
constexpr int kSourceFrames = 125; // 5 s at 25 fps
// FFmpeg's AVIs of those 125 frames end with a 126th that repeats the last; it may be kept.
constexpr int kAviFrames = kSourceFrames + 1;

// The filters and scaler part of the option texts; 240x180 differs from every source's size.
#define VF " -vf scale=240:180,eq2=1.0:1.0:0.03:1.0 -sws 9   "
#define MP3_MONO "   -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   "
#define LAVC "-ovc lavc -lavcopts vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50"

class EncoderFront : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_clips = std::make_unique<QTemporaryDir>();
        const QStringList picture{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=5"};
        const auto tone = [](int hz, int rate = 44100) {
            return QStringList{
                "-f", "lavfi", "-i",
                QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=5").arg(hz).arg(rate)};
        };
        s_clipsMade =
            s_clips->isValid() &&
            makeClip(picture + tone(440) +
                     QStringList{"-ac", "2", "-c:v", "mpeg4", "-c:a", "libmp3lame", "-b:a", "64k",
                                 clip("mp3.avi")}) &&
            makeClip(picture + tone(440) +
                     QStringList{"-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                 "yuv420p", "-c:a", "aac", "-b:a", "64k", clip("h264.mp4")}) &&
            makeClip(picture + tone(440) + tone(880) +
                     QStringList{"-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:a",
                                 "libmp3lame", clip("two.avi")}) &&
            makeClip(QStringList{"-f", "lavfi", "-i", "testsrc=size=352x288:rate=25:duration=5"} +
                     tone(440, 48000) +
                     QStringList{"-target", "pal-dvd", "-s", "352x288", "-b:v", "1M", "-c:a", "ac3",
                                 "-b:a", "128k", clip("dvd.vob")});
    }
    static void TearDownTestSuite() { s_clips.reset(); }

    void SetUp() override {
        ASSERT_TRUE(s_clipsMade) << "ffmpeg could not make the test clips";
        ASSERT_TRUE(m_work.isValid());
        ASSERT_TRUE(QFile::copy(kFront, path(tools::kEncoder))) << qPrintable(kFront);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    }

    static QString clip(const char* name) { return s_clips->filePath(QLatin1String(name)); }
    QString path(const char* name) const { return m_work.filePath(QLatin1String(name)); }

    // Runs one script line with /bin/sh in the working directory; "{out}" is "out.avi" there.
    int runLine(QString line) {
        QFile::remove(path(tools::kOutputLog));
        QFile::remove(path(tools::kErrorLog));
        line.replace(QLatin1String("{out}"), path("out.avi"));
        TestProcess shell;
        shell.setWorkingDirectory(m_work.path());
        shell.setProcessEnvironment(m_env);
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        shell.finishWithin(120000);
        m_out = readFile(tools::kOutputLog);
        m_err = readFile(tools::kErrorLog);
        return shell.result();
    }

    int encodeFile(const QString& source, const QString& params) {
        return runLine(
            QStringLiteral("./mencoder.exe \"%1\" %2 >> 1.txt 2>> 2.txt").arg(source, params));
    }

    QByteArray readFile(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::optional<std::uint32_t> progress(const char* name) const {
        return ValueStore(path("config/Vireo/values.reg")).readInteger(QString(), name);
    }

    // What every run of the front prints: its own line first, MEncoder's messages, no status.
    void expectCleanLog() const {
        EXPECT_TRUE(m_out.startsWith("Starting mencoder.exe...\n")) << m_out.left(200).data();
        EXPECT_FALSE(m_out.contains("Pos:")) << "status lines reached the log";
        EXPECT_TRUE(m_out.contains("Video stream:")) << m_out.right(600).data();
    }

    QTemporaryDir m_work;
    QProcessEnvironment m_env;
    QByteArray m_out, m_err;

    static inline std::unique_ptr<QTemporaryDir> s_clips;
    static inline bool s_clipsMade = false;
};

struct EncodeCase {
    const char* name;
    const char* clip;
    const char* params; // the option text after the quoted source
    const char* fourCC;
    int width, height;
    const char* audioCodec; // "" when the output has no audio
    int rate, channels;
    int minFrames, maxFrames;
    int tone;      // the audio's frequency in Hz; 0 when not checked
    bool readsAll; // MencoderPos ends near 10000
};

class EncoderFrontEncodes : public EncoderFront, public testing::WithParamInterface<EncodeCase> {};

TEST_P(EncoderFrontEncodes, WritesTheWholeClipAsAsked) {
    const EncodeCase& c = GetParam();
    ASSERT_EQ(encodeFile(clip(c.clip), QLatin1String(c.params)), 0) << m_err.data();
    expectCleanLog();

    const VideoFacts video = probeVideo(path("out.avi"));
    EXPECT_EQ(video.fourCC, c.fourCC);
    EXPECT_EQ(video.codec, "mpeg4");
    EXPECT_EQ(video.width, c.width);
    EXPECT_EQ(video.height, c.height);
    EXPECT_GE(video.frames, c.minFrames);
    EXPECT_LE(video.frames, c.maxFrames);

    const AudioFacts audio = probeAudio(path("out.avi"));
    EXPECT_EQ(audio.codec, c.audioCodec);
    if (*c.audioCodec) {
        EXPECT_EQ(audio.rate, c.rate);
        EXPECT_EQ(audio.channels, c.channels);
    }
    if (c.tone) {
        EXPECT_NEAR(toneFrequency(path("out.avi")), c.tone, 15);
    }

    EXPECT_TRUE(progress(tools::kTremValue).has_value());
    if (c.readsAll) {
        EXPECT_GE(progress(tools::kPosValue).value_or(0), 9500u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderFrontEncodes,
    testing::Values(
        EncodeCase{"LavcOfAnFFmpegAvi", "mp3.avi", MP3_MONO VF LAVC " -o \"{out}\"", "DX50", 240,
                   180, "mp3", 22050, 1, kSourceFrames, kAviFrames, 440, true},
        EncodeCase{"LavcOfAnMp4", "h264.mp4", MP3_MONO VF LAVC " -o \"{out}\"", "DX50", 240, 180,
                   "mp3", 22050, 1, kSourceFrames, kSourceFrames, 440, true},
        EncodeCase{"XvidStereo", "mp3.avi",
                   "   -srate 22050 -oac mp3lame -lameopts mode=2:cbr:br=32   " VF
                   "-ovc xvid -xvidencopts vhq=4:max_bframes=0:bitrate=248 -ffourcc XVID -o "
                   "\"{out}\"",
                   "XVID", 240, 180, "mp3", 22050, 2, kSourceFrames, kAviFrames, 0, true},
        EncodeCase{"Divx4DeinterlacedOfAnMp4", "h264.mp4",
                   "  -af volume=9  -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24    "
                   "-audio-preload 0.0 -vf lavcdeint,scale=240:180,eq2=1.0:1.0:0.03:1.0 -sws 9   "
                   "-ovc divx4 -divx4opts q=5:br=248 -ffourcc DX50 -o \"{out}\"",
                   "DX50", 240, 180, "mp3", 22050, 1, kSourceFrames, kSourceFrames, 0, true},
        EncodeCase{"AudioCopy", "mp3.avi", " -oac copy   " VF LAVC " -o \"{out}\"", "DX50", 240,
                   180, "mp3", 44100, 2, kSourceFrames, kAviFrames, 440, true},
        EncodeCase{"VideoCopyOfAnAvi", "mp3.avi", MP3_MONO "    -ovc copy -o \"{out}\"", "FMP4",
                   320, 240, "mp3", 22050, 1, kSourceFrames, kAviFrames, 0, true},
        EncodeCase{"NoSound", "h264.mp4", " -nosound   " VF LAVC " -o \"{out}\"", "DX50", 240, 180,
                   "", 0, 0, kSourceFrames, kSourceFrames, 0, true},
        // From 1 s on for 2 s: 50 frames; MEncoder also keeps the one on the closing boundary.
        EncodeCase{"CutOfAnAvi", "mp3.avi", MP3_MONO " -ss  1  -endpos 2 " VF LAVC " -o \"{out}\"",
                   "DX50", 240, 180, "mp3", 22050, 1, 50, 51, 0, false},
        EncodeCase{"CutOfAnMp4", "h264.mp4", MP3_MONO " -ss  1  -endpos 2 " VF LAVC " -o \"{out}\"",
                   "DX50", 240, 180, "mp3", 22050, 1, 50, 51, 0, false},
        EncodeCase{"FirstAudioStream", "two.avi",
                   "  -aid 1 -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   " VF LAVC
                   " -o \"{out}\"",
                   "DX50", 240, 180, "mp3", 22050, 1, kSourceFrames, kAviFrames, 440, true},
        EncodeCase{"SecondAudioStream", "two.avi",
                   "  -aid 2 -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   " VF LAVC
                   " -o \"{out}\"",
                   "DX50", 240, 180, "mp3", 22050, 1, kSourceFrames, kAviFrames, 880, true}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

struct TwoPassCase {
    const char* name;
    const char* clip;
    const char* pass1;
    const char* pass2;
    const char* fourCC;
};

class EncoderFrontTwoPasses : public EncoderFront,
                              public testing::WithParamInterface<TwoPassCase> {};

// Pass 1, deletion of its output, pass 2 and the container step of a re-mux device, as the
// script runs them; the first pass copies the audio, which MEncoder refuses for AAC.
TEST_P(EncoderFrontTwoPasses, EncodeBothPassesAndRemux) {
    const TwoPassCase& c = GetParam();
    ASSERT_EQ(encodeFile(clip(c.clip), QLatin1String(c.pass1)), 0) << m_err.data();
    expectCleanLog();
    EXPECT_GT(QFileInfo(path(tools::kTwoPassLog)).size(), 0);
    QFile::remove(path("out.avi"));

    ASSERT_EQ(encodeFile(clip(c.clip), QLatin1String(c.pass2)), 0) << m_err.data();
    expectCleanLog();
    EXPECT_GE(progress(tools::kPosValue).value_or(0), 9500u);
    ASSERT_EQ(runLine(QStringLiteral("./mencoder.exe \"{out}\" -ovc copy -oac copy -ffourcc %1 -o "
                                     "\"%2\" >> 1.txt 2>> 2.txt")
                          .arg(QLatin1String(c.fourCC), path("out_.avi"))),
              0)
        << m_err.data();
    expectCleanLog();

    const VideoFacts video = probeVideo(path("out_.avi"));
    EXPECT_EQ(video.codec, "mpeg4");
    EXPECT_EQ(video.fourCC, c.fourCC);
    EXPECT_EQ(video.width, 240);
    EXPECT_GE(video.frames, kSourceFrames);
    EXPECT_LE(video.frames, kAviFrames);
    const AudioFacts audio = probeAudio(path("out_.avi"));
    EXPECT_EQ(audio.codec, "mp3");
    EXPECT_EQ(audio.rate, 22050);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, EncoderFrontTwoPasses,
    testing::Values(
        TwoPassCase{
            "LavcOfAnMp4", "h264.mp4",
            "  -oac copy" VF
            "-ovc lavc -lavcopts vcodec=mpeg4:turbo:vhq:vmax_b_frames=0:vbitrate=248:vpass=1 "
            "-ffourcc DX50 -o \"{out}\"",
            MP3_MONO VF "-ovc lavc -lavcopts vcodec=mpeg4:vhq:vmax_b_frames=0:vbitrate=248:vpass=2 "
                        "-ffourcc DX50 -o \"{out}\"",
            "DX50"},
        TwoPassCase{"XvidOfAnAvi", "mp3.avi",
                    "  -oac copy" VF
                    "-ovc xvid -xvidencopts vhq=4:max_bframes=2:bitrate=248:pass=1 -ffourcc XVID "
                    "-o \"{out}\"",
                    MP3_MONO VF
                    "-ovc xvid -xvidencopts vhq=4:max_bframes=2:bitrate=248:pass=2 -ffourcc XVID "
                    "-o \"{out}\"",
                    "XVID"},
        TwoPassCase{"Divx4OfAnMp4", "h264.mp4",
                    "  -oac copy" VF "-ovc divx4 -divx4opts q=5:pass=1:br=248 -ffourcc XVID -o "
                    "\"{out}\"",
                    MP3_MONO VF "-ovc divx4 -divx4opts q=5:pass=2:br=248 -ffourcc XVID -o "
                                "\"{out}\"",
                    "XVID"}),
    [](const testing::TestParamInfo<TwoPassCase>& info) { return info.param.name; });

// A second pass encodes from the pictures and sound its first pass decoded, and only from its
// own: a source changed since, or a copy the first pass could not write whole, has it decode the
// source again. The film is the same either way, and nothing is left in the working folder.
TEST_F(EncoderFront, ASecondPassEncodesFromTheFirstPassesOwnPictures) {
    const QString source = path("film.mp4");
    ASSERT_TRUE(QFile::copy(clip("h264.mp4"), source));
    const QString subtitles = path("film.srt");
    auto writeSubtitles = [&](const char* text) {
        QFile file(subtitles);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("1\n00:00:01,000 --> 00:00:03,000\n") + text + "\n");
    };
    writeSubtitles("Hello");
    m_env.insert(QStringLiteral("VIREO_ENGINE_LOG"), QStringLiteral("1"));
    // Each pass converts the subtitles anew, into a file named after itself.
    const QString pass1 = QStringLiteral(
        " -sub \"%1\" -oac copy" VF "-ovc lavc -lavcopts "
        "vcodec=mpeg4:turbo:vhq:vbitrate=248:vpass=1 -ffourcc DX50 -o \"{out}\"")
                              .arg(subtitles);
    const QString pass2 = QStringLiteral(
        MP3_MONO " -sub \"%1\" " VF "-ovc lavc -lavcopts vcodec=mpeg4:vhq:vbitrate=248:vpass=2 "
                 "-ffourcc DX50 -o \"{out}\"")
                              .arg(subtitles);
    const QStringList kept{path("vireo-pass-pictures.nut"), path("vireo-pass-pictures.txt")};
    const QByteArray fromKept = "-i file:vireo-pass-pictures.nut";

    // What the second pass wrote, and whether it read the kept pictures.
    auto bothPasses = [&](const std::function<void()>& between) -> std::pair<QByteArray, bool> {
        if (encodeFile(source, pass1) != 0)
            return {"pass 1 failed: " + m_err, false};
        for (const QString& file : kept)
            EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
        between();
        if (encodeFile(source, pass2) != 0)
            return {"pass 2 failed: " + m_err, false};
        for (const QString& file : kept)
            EXPECT_FALSE(QFileInfo::exists(file)) << qPrintable(file) << " left";
        QFile film(path("out.avi"));
        return {film.open(QIODevice::ReadOnly) ? film.readAll() : QByteArray(),
                m_err.contains(fromKept)};
    };

    const auto [film, readKept] = bothPasses([] {});
    EXPECT_TRUE(readKept) << m_err.data();
    EXPECT_EQ(probeVideo(path("out.avi")).frames, kSourceFrames);
    EXPECT_EQ(probeAudio(path("out.avi")).codec, "mp3");

    const struct {
        const char* name;
        std::function<void()> between;
    } others[] = {
        {"the source changed",
         [&] {
             QFile file(source);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                          QFileDevice::FileModificationTime));
         }},
        {"the kept pictures cut short", [&] { ASSERT_TRUE(QFile::resize(kept[0], 100000)); }},
        {"other subtitles", [&] { writeSubtitles("Bye"); }},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        const auto [again, readAgain] = bothPasses(other.between);
        EXPECT_FALSE(readAgain) << m_err.data();
        if (other.name != std::string("other subtitles")) {
            EXPECT_TRUE(again == film) << "the film differs from the one made from kept pictures";
        }
    }
}

// The DVD lines pipe the title files into the encoder; here they arrive in pieces over more
// than a second, so that the speed has something to show.
TEST_F(EncoderFront, EncodesADvdStreamFromStandardInput) {
    const QString feed =
        QStringLiteral("for i in 0 1 2 3 4 5; do dd if=\"%1\" bs=50000 skip=$i count=1 "
                       "2>/dev/null; sleep 0.4; done; dd if=\"%1\" bs=50000 skip=6 2>/dev/null")
            .arg(clip("dvd.vob"));
    ASSERT_EQ(runLine(QStringLiteral("(%1) | ./mencoder.exe   -af volume=9  -srate 22050 -oac "
                                     "mp3lame -lameopts mode=3:cbr:br=24    -demuxer 2 " VF LAVC
                                     " -o \"{out}\" - >> 1.txt 2>> 2.txt")
                          .arg(feed)),
              0)
        << m_err.data();
    expectCleanLog();
    const VideoFacts video = probeVideo(path("out.avi"));
    EXPECT_EQ(video.fourCC, "DX50");
    EXPECT_EQ(video.width, 240);
    EXPECT_EQ(video.frames, kSourceFrames);
    EXPECT_EQ(probeAudio(path("out.avi")).codec, "mp3");
    EXPECT_EQ(progress(tools::kPosValue), 0u) << "a pipe has no length to measure against";
    EXPECT_GT(progress(tools::kSpeedValue).value_or(0), 0u);
}

TEST_F(EncoderFront, CropDetectionWritesItsFindingsToTheLog) {
    ASSERT_EQ(runLine(QStringLiteral("./mencoder.exe \"%1\" -nosound -ofps 1 -endpos 100 -vf "
                                     "cropdetect -ovc lavc -lavcopts vcodec=mpeg4:vme=0 > 1.txt 2> "
                                     "2.txt")
                          .arg(clip("mp3.avi"))),
              0)
        << m_err.data();
    expectCleanLog();
    EXPECT_TRUE(m_out.contains("[CROP] Crop area:")) << m_out.data();
    EXPECT_TRUE(m_out.contains("(-vf crop=320:240:0:0)")) << m_out.data();
}

// Normalising gives a steady sound one gain throughout: no swell at its start, no fade at its
// end, a gain also for a sound shorter than the normaliser's window of 15 s, and never a peak
// beyond full scale, also where six loud channels are mixed into two.
TEST_F(EncoderFront, TheNormaliserGivesASteadySoundOneGain) {
    const struct {
        const char* name;
        int seconds;
        const char* sound; // after "sine=frequency=440:duration=N,"
        double quiet;      // the loudest the output may be at its quietest second, in dB
    } cases[] = {
        {"steady", 24, "volume=-30dB", -35},
        {"short", 8, "volume=-30dB", -35},
        {"loud 5.1", 8, "volume=15dB,pan=5.1|FL=c0|FR=c0|FC=c0|LFE=c0|BL=c0|BR=c0", -6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString seconds = QString::number(c.seconds);
        ASSERT_TRUE(makeClip({"-f", "lavfi", "-i",
                              "testsrc=size=160x120:rate=25:duration=" + seconds, "-f", "lavfi",
                              "-i",
                              "sine=frequency=440:sample_rate=48000:duration=" + seconds + ',' +
                                  c.sound,
                              "-c:v", "mpeg4", "-c:a", "pcm_s16le", path("steady.avi")}));
        ASSERT_EQ(encodeFile(path("steady.avi"),
                             QStringLiteral("-af volnorm -srate 44100 -oac mp3lame -lameopts "
                                            "mode=0:cbr:br=128 -ovc lavc -o \"{out}\"")),
                  0)
            << m_err.data();
        auto loudest = [&](int second) {
            TestProcess ffmpeg;
            ffmpeg.start("ffmpeg", {"-hide_banner", "-ss", QString::number(second), "-t", "1",
                                    "-i", path("out.avi"), "-af", "volumedetect", "-f", "null",
                                    "-"});
            ffmpeg.finishWithin(60000);
            const QByteArray said = ffmpeg.readAllStandardError();
            const qsizetype at = said.indexOf("max_volume: ");
            return at < 0 ? -999.0 : said.mid(at + 12).split(' ').first().toDouble();
        };
        const double middle = loudest(c.seconds / 2);
        EXPECT_GT(middle, c.quiet) << "the sound was not raised";
        EXPECT_LT(middle, -0.1) << "the sound reaches full scale";
        for (int second : {1, 3, c.seconds - 4, c.seconds - 2})
            EXPECT_NEAR(loudest(second), middle, 1.5) << "at " << second << " s";
    }
}

// Normalised sound is written beside its pictures, not seconds after them: a player reads the
// AVI in one sweep. The normaliser holds back its window of sound, and a sound that ends before
// the picture gives its last only at the source's end; ffmpeg let the pictures out first.
TEST_F(EncoderFront, NormalisedSoundIsWrittenBesideItsPicture) {
    const struct {
        const char* name;
        int picture, sound; // seconds
    } cases[] = {{"a sound throughout", 30, 30}, {"a sound that ends first", 45, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeClip({"-f", "lavfi", "-i",
                              "testsrc=size=160x120:rate=25:duration=" + QString::number(c.picture),
                              "-f", "lavfi", "-i",
                              "sine=frequency=440:duration=" + QString::number(c.sound), "-c:v",
                              "mpeg4", "-c:a", "pcm_s16le", path("long.avi")}));
        ASSERT_EQ(encodeFile(path("long.avi"),
                             QStringLiteral("-af volnorm -srate 22050 -oac mp3lame -lameopts "
                                            "mode=3:cbr:br=32 -ovc lavc -o \"{out}\"")),
                  0)
            << m_err.data();
        TestProcess ffprobe;
        ffprobe.start("ffprobe", {"-v", "error", "-show_entries",
                                  "packet=stream_index,pts_time,pos", "-of", "csv=p=0",
                                  path("out.avi")});
        ffprobe.finishWithin(60000);
        struct Packet {
            long long pos;
            int stream;
            double time;
        };
        std::vector<Packet> packets;
        for (const QByteArray& line : ffprobe.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.trimmed().split(',');
            if (f.size() == 3 && f[1] != "N/A")
                packets.push_back({f[2].toLongLong(), f[0].toInt(), f[1].toDouble()});
        }
        ASSERT_GT(packets.size(), std::size_t(25 * c.picture));
        std::sort(packets.begin(), packets.end(),
                  [](const Packet& a, const Packet& b) { return a.pos < b.pos; });
        // Through the file in its order, while both run: how far the sound's time and the
        // picture's drift apart.
        double at[2] = {0, 0}, widest = 0;
        for (const Packet& p : packets) {
            at[p.stream == 0 ? 0 : 1] = p.time;
            if (at[0] <= c.sound)
                widest = std::max(widest, std::abs(at[0] - at[1]));
        }
        EXPECT_LT(widest, 1.0);
    }
}

// Sound that begins after the picture (as in many TV recordings) keeps its place: the AVI's
// sound, which has no times of its own, starts with the silence before it.
TEST_F(EncoderFront, SoundThatBeginsLateStaysWithThePicture) {
    ASSERT_TRUE(makeClip({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=4", "-f",
                          "lavfi", "-i", "sine=frequency=440:duration=4:sample_rate=48000",
                          "-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts", path("whole.ts")}));
    ASSERT_TRUE(makeClip({"-i", path("whole.ts"), "-itsoffset", "0.6", "-i", path("whole.ts"),
                          "-map", "0:v", "-map", "1:a", "-c", "copy", path("late.ts")}));
    ASSERT_EQ(encodeFile(path("late.ts"), QStringLiteral("-srate 44100 -oac mp3lame -lameopts "
                                                         "mode=3:cbr:br=64 -ovc lavc -o "
                                                         "\"{out}\"")),
              0)
        << m_err.data();
    TestProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-i", path("out.avi"), "-af",
                            "silencedetect=noise=-40dB:duration=0.1", "-f", "null", "-"});
    ffmpeg.finishWithin(60000);
    const QByteArray said = ffmpeg.readAllStandardError();
    const qsizetype end = said.indexOf("silence_end: ");
    ASSERT_TRUE(said.contains("silence_start: 0") && end >= 0) << "no silence first: " << said.data();
    // The tone comes 0.6 s after the first picture, and the MP3 encoder's own delay.
    EXPECT_NEAR(said.mid(end + 13).split(' ').first().toDouble(), 0.65, 0.1);
}

// A copied picture keeps its source's frame rate in the AVI's header, also from a container
// that counts time in milliseconds (a 25 fps WMV came out marked 50 fps, every other frame empty).
TEST_F(EncoderFront, ACopiedPictureKeepsItsRate) {
    ASSERT_TRUE(makeClip({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v",
                          "wmv2", path("clip.wmv")}));
    ASSERT_EQ(encodeFile(path("clip.wmv"), QStringLiteral("-nosound -ovc copy -o \"{out}\"")), 0)
        << m_err.data();
    const auto video = probeStream(path("out.avi"), "v", "r_frame_rate,nb_frames");
    EXPECT_EQ(video.value("r_frame_rate"), "25/1");
    EXPECT_EQ(video.value("nb_frames"), "50");
}

// A 4:2:0 picture of odd sides, from the source or from a crop, is scaled all the same (the
// sharp scaler's zimg takes even sides only).
TEST_F(EncoderFront, APictureOfOddSidesIsScaled) {
    ASSERT_TRUE(makeClip({"-f", "lavfi", "-i", "testsrc=size=641x479:rate=25:duration=2", "-c:v",
                          "ffv1", "-pix_fmt", "yuv420p", path("odd.mkv")}));
    const struct {
        const char* source;
        const char* filters;
    } cases[] = {
        {"odd.mkv", "scale=320:240"},
        {"even", "crop=301:221:1:1,scale=320:240"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filters);
        const QString source =
            c.source == std::string("even") ? clip("h264.mp4") : path(c.source);
        ASSERT_EQ(encodeFile(source, QStringLiteral("-nosound -vf %1 -sws 9 -ovc lavc -o \"{out}\"")
                                         .arg(QLatin1String(c.filters))),
                  0)
            << m_err.right(600).data();
        const VideoFacts video = probeVideo(path("out.avi"));
        EXPECT_EQ(video.width, 320);
        EXPECT_GE(video.frames, 50);
    }
}

// What cannot be encoded whole ends with one sentence and a failing status, never with 0.
TEST_F(EncoderFront, AFailureIsSaidInOneSentenceAndEndsWithAFailingStatus) {
    {
        QFile garbage(path("garbage.avi"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(200000, 'x'));
        QFile whole(clip("mp3.avi")), cut(path("cut.avi"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(whole.size() / 3)); // the header still promises 5 s
    }
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    struct Case {
        const char* line; // after "./mencoder.exe "
        const char* sentence;
    };
    const Case cases[] = {
        {"\"{dir}/missing.avi\" -nosound -ovc lavc -o x.avi", "missing.avi\" cannot be found."},
        {"\"{dir}/garbage.avi\" -nosound -ovc lavc -o x.avi", "Cannot read \""},
        {"\"{dir}/cut.avi\" -nosound -ovc lavc -o x.avi", "came out short"},
        {"\"{clip}\" -nosound -ovc lavc -lavcopts vcodec=h264 -o x.avi",
         "Only the MPEG-4 video codec is available"},
        {"\"{mp4}\" -oac copy -ovc lavc -o x.avi", "An AVI file cannot carry AAC sound"},
        {"\"{clip}\" -aid 3 -ovc lavc -o x.avi", "The source has no audio stream 3."},
        {"\"{clip}\" -nosound -ovc lavc -o \"{dir}/no/such/folder/x.avi\"",
         "FFmpeg could not encode"},
        // ffmpeg's own reason is part of the sentence.
        {"\"{clip}\" -nosound -ovc lavc -o \"{dir}/no/such/folder/x.avi\"",
         "x.avi: No such file or directory); its messages are in the log."},
        {"\"{clip}\" -nosound -ovc lavc -o \"{dir}/folder\"",
         "folder\" is a folder: the film cannot be written there."},
        {"\"{dir}/folder\" -nosound -ovc lavc -o x.avi", "folder\" is a folder, not a video file."},
        {"\"{clip}\" -sub \"{dir}/none.srt\" -ovc lavc -o x.avi", "cannot be found"},
        {"\"{clip}\" -nosound -ovc lavc -lavcopts vpass=2 -o x.avi",
         "The statistics of the first pass"},
    };
    for (const Case& c : cases) {
        QString line = QLatin1String(c.line);
        line.replace(QLatin1String("{dir}"), m_work.path())
            .replace(QLatin1String("{clip}"), clip("mp3.avi"))
            .replace(QLatin1String("{mp4}"), clip("h264.mp4"));
        SCOPED_TRACE(line.toStdString());
        QFile::remove(path(tools::kTwoPassLog));
        EXPECT_EQ(runLine(QStringLiteral("./mencoder.exe %1 > 1.txt 2> 2.txt").arg(line)), 1);
        EXPECT_TRUE(m_out.startsWith("Starting mencoder.exe...\n"));
        EXPECT_FALSE(m_out.contains("Video stream:")) << m_out.data();
        const QByteArray lastLine = m_err.trimmed().split('\n').last();
        EXPECT_TRUE(lastLine.contains(c.sentence)) << m_err.right(400).data();
        EXPECT_TRUE(progress(tools::kTremValue)) << "the values are written at the start";
    }
    EXPECT_TRUE(QDir(m_work.path()).entryList({"vireo-*"}).isEmpty()) << "scratch files left";
}

// A source or subtitle file the user may not read, or a folder the user may not write to, is
// said to be so, not taken for a file FFmpeg does not know or a text in another code page.
TEST_F(EncoderFront, AFileThatMayNotBeReadIsSaidSo) {
    ASSERT_TRUE(QFile::copy(clip("mp3.avi"), path("locked.avi")));
    ASSERT_TRUE(QFile::copy(clip("mp3.avi"), path("open.avi")));
    QFile subtitles(path("locked.srt"));
    ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
    subtitles.write("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    subtitles.close();
    for (const char* locked : {"locked.avi", "locked.srt"})
        ASSERT_TRUE(QFile::setPermissions(path(locked), {}));
    ASSERT_TRUE(QDir().mkpath(path("shut")));
    ASSERT_TRUE(QFile::setPermissions(path("shut"), QFile::ReadOwner | QFile::ExeOwner));
    // Root reads any file: the front runs without that right.
    const QString asUser =
        ::geteuid() == 0 ? QStringLiteral("setpriv --bounding-set=-dac_override,-dac_read_search ")
                         : QString();
    const struct {
        const char* line;
        const char* sentence;
    } cases[] = {
        {"locked.avi -nosound -ovc lavc -o x.avi",
         "Cannot read \"locked.avi\": permission denied."},
        {"open.avi -sub locked.srt -nosound -ovc lavc -o x.avi",
         "Cannot read the subtitle file \"locked.srt\": permission denied."},
        {"open.avi -nosound -ovc lavc -o shut/x.avi",
         "Cannot write \"shut/x.avi\": permission denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(
            runLine(asUser + QStringLiteral("./mencoder.exe %1 > 1.txt 2> 2.txt").arg(c.line)), 1);
        EXPECT_TRUE(m_err.trimmed().split('\n').last().contains(QByteArray("Encoding failed: ") +
                                                                c.sentence))
            << m_err.right(400).data();
    }
}

// A disk that fills up is the cause said, not only that FFmpeg failed: the user can mend it.
TEST_F(EncoderFront, AFullDiskIsSaidSo) {
    QTemporaryDir disk;
    ASSERT_TRUE(disk.isValid());
    const QByteArray where = QFile::encodeName(disk.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a disk of 64 kB needs root: " << std::strerror(errno);
    const int status = runLine(QStringLiteral("./mencoder.exe \"%1\" -ovc lavc -o \"%2/x.avi\" "
                                              "> 1.txt 2> 2.txt")
                                   .arg(clip("mp3.avi"), disk.path()));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(m_err.trimmed().split('\n').last().contains("Encoding failed: The disk is full"))
        << m_err.right(400).data();
    // A first pass whose working folder is full: ffmpeg ends well though its statistics are
    // cut short, and the second pass would fail without saying why.
    const int firstPass = runLine(
        QStringLiteral("cd \"%1\" && \"%2/mencoder.exe\" \"%3\" -oac copy -ovc lavc -lavcopts "
                       "vcodec=mpeg4:turbo:vbitrate=248:vpass=1 -o \"%2/x.avi\" > \"%2/1.txt\" "
                       "2> \"%2/2.txt\"")
            .arg(disk.path(), m_work.path(), clip("mp3.avi")));
    ::umount(where.constData());
    EXPECT_EQ(firstPass, 1);
    EXPECT_TRUE(m_err.trimmed().split('\n').last().contains("of the working folder"))
        << m_err.right(400).data();
}

// The front takes what Vireo handed over of the task's source instead of reading it: a record
// that promises 60 s of this 5 s clip makes the encode come out short. The same record no longer
// counts once the file has been written to: the front reads the file and encodes it whole.
TEST_F(EncoderFront, TakesTheHandedOverFactsOfItsSourceAsItIs) {
    const QString source = path("source.avi");
    ASSERT_TRUE(QFile::copy(clip("mp3.avi"), source));
    std::optional<KnownSource> known = knownSource(source);
    ASSERT_TRUE(known);
    for (SourceStream& stream : known->facts.streams)
        stream.frameCount *= 12;
    known->facts.duration = 60;
    ASSERT_TRUE(handOverFacts(m_work.path(), known->identity, known->facts));
    const QString params = QStringLiteral(LAVC " -nosound -o {out}");
    EXPECT_EQ(encodeFile(source, params), 1);
    EXPECT_TRUE(m_err.contains("came out short")) << m_err.right(400).data();

    QThread::msleep(20);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray first = file.read(4);
        file.seek(0);
        file.write(first);
    }
    EXPECT_EQ(encodeFile(source, params), 0) << m_err.right(400).data();
    expectCleanLog();
}

// A DVD title's subtitles are drawn from its subpicture stream in the colours of its IFO.
TEST_F(EncoderFront, DrawsADvdTitlesSubtitles) {
    const DvdFixture& dvd = dvdFixture();
    ASSERT_TRUE(dvd.failure.isEmpty()) << dvd.failure.toStdString();
    const QString vob = QDir(dvd.videoTs).filePath("VTS_01_1.VOB");
    const QString ifo = QDir(dvd.videoTs).filePath("VTS_01_0.IFO");
    // The bottom strip of the picture at 1 s, where "Hello" stands, as raw bytes.
    const auto bottomStrip = [&](const char* output) {
        return runForOutput("ffmpeg", {"-v", "error", "-ss", "1", "-i", path(output), "-vf",
                                       "crop=iw:ih/8:0:ih*7/8", "-frames:v", "1", "-f", "rawvideo",
                                       "-pix_fmt", "gray", "-"});
    };
    for (const auto& [output, subtitles] :
         {std::pair("plain.avi", QString()),
          std::pair("subtitled.avi", QStringLiteral("-ifo \"%1\" -sid 0").arg(ifo))}) {
        ASSERT_EQ(runLine(QStringLiteral("cat \"%1\" | ./mencoder.exe -aid 128 -oac mp3lame %2 "
                                         "-demuxer 2 -vf scale=320:240 -ovc lavc -o %3 - > 1.txt "
                                         "2> 2.txt")
                              .arg(vob, subtitles, QLatin1String(output))),
                  0)
            << m_err.data();
        EXPECT_EQ(probeVideo(path(output)).frames, 75);
    }
    const QByteArray plain = bottomStrip("plain.avi"), subtitled = bottomStrip("subtitled.avi");
    ASSERT_EQ(plain.size(), subtitled.size());
    ASSERT_GT(plain.size(), 0);
    int changed = 0;
    for (qsizetype i = 0; i < plain.size(); ++i)
        changed += std::abs(int(quint8(plain[i])) - int(quint8(subtitled[i]))) > 60 ? 1 : 0;
    EXPECT_GT(changed, 100) << "no subtitle drawn";
}

// A cut that starts well into the source: each subtitle line stands on the pictures of its own
// time, not on pictures some seconds away (the jump to the cut restarts the pictures' clock).
TEST_F(EncoderFront, SubtitlesOfACutStayOnTheirPictures) {
    // 14 s on one grey, a single key picture: the line, 9 to 10 s, is all that changes.
    const QString source = path("grey.avi");
    ASSERT_TRUE(makeClip({"-f", "lavfi", "-i", "color=c=gray:size=320x240:rate=25:duration=14",
                          "-c:v", "mpeg4", "-g", "1000", source}));
    QFile cue(path("grey.srt"));
    ASSERT_TRUE(cue.open(QIODevice::WriteOnly));
    cue.write("1\n00:00:09,000 --> 00:00:10,000\nLINE AT NINE\n\n");
    cue.close();
    ASSERT_EQ(runLine(QStringLiteral("./mencoder.exe \"%1\" -nosound -sub \"%2\" -ss 8 -endpos 4 "
                                     "-vf scale=320:240 " LAVC " -o cut.avi > 1.txt 2> 2.txt")
                          .arg(source, path("grey.srt"))),
              0)
        << m_err.data();
    // Rows of the bottom quarter that are not grey, at a moment of the output.
    const auto marked = [&](const char* at) {
        const QByteArray strip =
            runForOutput("ffmpeg", {"-v", "error", "-ss", at, "-i", path("cut.avi"), "-vf",
                                    "crop=iw:ih/4:0:ih*3/4", "-frames:v", "1", "-f", "rawvideo",
                                    "-pix_fmt", "gray", "-"});
        int far = 0;
        for (char c : strip)
            far += std::abs(int(quint8(c)) - 128) > 60 ? 1 : 0;
        return far;
    };
    EXPECT_EQ(marked("0.5"), 0) << "8.5 s of the source has no line";
    EXPECT_GT(marked("1.5"), 100) << "9.5 s of the source has its line";
    EXPECT_EQ(marked("2.5"), 0) << "10.5 s of the source has no line";
}

// The cropping dialog's fallback: pictures of every n-th frame.
TEST_F(EncoderFront, UnderThePlayersNameWritesFramePictures) {
    ASSERT_TRUE(QFile::copy(kFront, path(tools::kPlayer)));
    ASSERT_EQ(runLine(QStringLiteral("./mplayer.exe -frames 100 -speed 100 -vf framestep=25 -vo "
                                     "jpeg -nosound \"%1\" > 1.txt 2> 2.txt")
                          .arg(clip("h264.mp4"))),
              0)
        << m_err.data();
    EXPECT_EQ(QDir(m_work.path()).entryList({"*.jpg"}),
              QStringList({"00000001.jpg", "00000002.jpg", "00000003.jpg", "00000004.jpg"}));
}

TEST_F(EncoderFront, UnderThePlayersNameRunsThePlayer) {
    ASSERT_TRUE(QFile::copy(kFront, path(tools::kPlayer)));
    ASSERT_EQ(runLine(QStringLiteral("./mplayer.exe -frames 0 -vo null -ao null -identify \"%1\" "
                                     "> 1.txt 2> 2.txt")
                          .arg(clip("mp3.avi"))),
              0)
        << m_err.data();
    EXPECT_TRUE(m_out.startsWith("Starting mplayer.exe...\nID_VIDEO_ID=0\n")) << m_out.data();
    EXPECT_TRUE(m_out.contains("ID_VIDEO_WIDTH=320")) << m_out.data();
    EXPECT_FALSE(progress(tools::kPosValue)) << "the player reports no progress";
}

// The CPUs of this process, the first `count` of them as taskset names them; empty when it has
// fewer.
QString someCpus(int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    QStringList cpus;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < count; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus << QString::number(cpu);
    return cpus.size() == count ? cpus.join(',') : QString();
}

// Each picture's mean brightness, one byte a picture, after the filters given.
QByteArray brightnessOfEachPicture(const QString& file, const QString& filters = QString()) {
    TestProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", file, "-vf",
                            filters + QStringLiteral("scale=1:1:flags=area,format=gray"), "-f",
                            "rawvideo", "-"});
    ffmpeg.finishWithin(60000);
    return ffmpeg.readAllStandardOutput();
}

// On two cores a long film is encoded in two halves at once and joined: every picture of the
// source comes out once and in its order, the cut's neighbours included, with the whole sound;
// nothing of the halves stays in the working folder.
TEST_F(EncoderFront, TwoHalvesGiveEveryPictureInItsPlace) {
    const QString two = someCpus(2);
    if (two.isEmpty())
        GTEST_SKIP() << "one CPU only";
    // Each picture's brightness tells its number; key frames every 2 s, B-frames between.
    ASSERT_TRUE(makeClip({"-f", "lavfi", "-i",
                          "nullsrc=size=160x120:rate=25:duration=64,"
                          "geq=lum='16+mod(N*37\\,200)':cb=128:cr=128",
                          "-f", "lavfi", "-i", "sine=frequency=440:duration=64", "-c:v", "libx264",
                          "-preset", "ultrafast", "-bf", "2", "-x264-params",
                          "keyint=50:min-keyint=50:scenecut=0", "-pix_fmt", "yuv420p", "-c:a",
                          "aac", path("film.mp4")}));
    m_env.insert("VIREO_ENGINE_LOG", "1");
    ASSERT_EQ(runLine(QStringLiteral("taskset -c %1 ./mencoder.exe \"%2\" " MP3_MONO VF LAVC
                                     " -o \"{out}\" >> 1.txt 2>> 2.txt")
                          .arg(two, path("film.mp4"))),
              0)
        << m_err.data();
    EXPECT_TRUE(m_err.contains(" & ")) << "not encoded in halves: " << m_err.data();
    expectCleanLog();

    const QByteArray source = brightnessOfEachPicture(
        path("film.mp4"), QStringLiteral("scale=240:180:flags=lanczos,eq=brightness=0.03,"));
    const QByteArray encoded = brightnessOfEachPicture(path("out.avi"));
    ASSERT_EQ(source.size(), 1600);
    // The AVI may begin with a repeat or two, by which its picture waits for the MP3 encoder's
    // delay, as a whole encoding's does; from there on each picture is the source's.
    const qsizetype lead = encoded.size() - source.size();
    ASSERT_TRUE(lead >= 0 && lead <= 3) << encoded.size() << " pictures";
    int worst = 0, worstAt = 0;
    for (qsizetype i = 3; i < source.size(); ++i) {
        const int apart = std::abs(int(uchar(source[i])) - int(uchar(encoded[i + lead])));
        if (apart > worst) {
            worst = apart;
            worstAt = int(i);
        }
    }
    EXPECT_LE(worst, 4) << "picture " << worstAt; // a picture out of place is 37 apart or more
    // At the source's rate: not twice it with every other picture empty.
    const auto picture = probeStream(path("out.avi"), "v", "avg_frame_rate,nb_frames");
    EXPECT_EQ(picture.value("avg_frame_rate"), "25/1");
    EXPECT_LE(picture.value("nb_frames").toInt(), 1603);
    const auto sound = probeStream(path("out.avi"), "a", "codec_name,duration");
    EXPECT_EQ(sound.value("codec_name"), "mp3");
    EXPECT_NEAR(sound.value("duration").toDouble(), 64, 0.2);
    EXPECT_TRUE(QDir(m_work.path())
                    .entryList({QLatin1String(tools::kHalfFilePrefix) + u'*'},
                               QDir::Files | QDir::System)
                    .isEmpty());
}

// --- Signals: the encoder must not outlive the front. ---

bool waitFor(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

QByteArray commandLineOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EncoderFrontSignals : public EncoderFront, public testing::WithParamInterface<int> {};

// As in a DVD line, the front reads a pipe; the encoder is waiting for more of the stream,
// where MEncoder does not look at its signals, when the front is told to end.
TEST_P(EncoderFrontSignals, EndTheEncoderWaitingForInput) {
    // Whatever the outcome, the shell and all it started end with the test.
    TestProcess shell;
    shell.setWorkingDirectory(m_work.path());
    shell.setProcessEnvironment(m_env);
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("(head -c 150000 \"%1\"; exec sleep 60) | ./mencoder.exe " MP3_MONO
                                " -demuxer 2 " VF LAVC " -o out.avi - > 1.txt 2> 2.txt")
                     .arg(clip("dvd.vob"))});
    ASSERT_TRUE(shell.waitForStarted());

    pid_t front = 0, encoder = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            for (pid_t pid : childrenOf(pid_t(shell.processId())))
                if (commandLineOf(pid).startsWith("./mencoder.exe"))
                    front = pid;
            const QList<pid_t> encoders = front ? childrenOf(front) : QList<pid_t>();
            encoder = encoders.isEmpty() ? 0 : encoders.first();
            return encoder != 0;
        },
        10000));
    QThread::msleep(500);
    ::kill(front, GetParam());

    EXPECT_TRUE(waitFor([&] { return hasEnded(front); }, 10000)) << "the front stays";
    EXPECT_TRUE(waitFor([&] { return hasEnded(encoder); }, 5000))
        << "MEncoder " << encoder << " outlived the front";
    // The pipe's writer waits for ever; without it the shell gives the front's status.
    for (pid_t pid : childrenOf(pid_t(shell.processId())))
        if (commandLineOf(pid).startsWith("sleep"))
            ::kill(pid, SIGKILL);
    ASSERT_TRUE(shell.finishWithin(5000));
    EXPECT_EQ(shell.exitCode(), 128 + GetParam()) << "the front ends by the signal it got";
}

INSTANTIATE_TEST_SUITE_P(Signals, EncoderFrontSignals,
                         testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

class EncoderFrontTwoProcessSignals : public EncoderFrontSignals {};

// A file decoded and scaled by one ffmpeg and encoded by another: a stop ends both. A film
// encoded in halves on two cores: a stop ends all six engines, the join waiting for its list
// among them, and a stop the front can pass on leaves nothing of the halves.
TEST_P(EncoderFrontTwoProcessSignals, EndEveryEngine) {
    ASSERT_TRUE(makeClip({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=120", "-c:v",
                          "mpeg4", "-q:v", "8", path("long.avi")}));
    const QString two = someCpus(2);
    const struct {
        const char* name;
        QString line;
        int engines;
    } layouts[] = {
        {"two processes", QStringLiteral("./mencoder.exe long.avi -nosound " VF LAVC), 2},
        {"halves", QStringLiteral("taskset -c %1 ./mencoder.exe film.mp4 " MP3_MONO VF LAVC).arg(two),
         6},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        if (layout.engines == 6) {
            if (two.isEmpty())
                continue; // one CPU only
            ASSERT_TRUE(makeClip({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=120",
                                  "-f", "lavfi", "-i", "sine=duration=120", "-c:v", "libx264",
                                  "-preset", "ultrafast", "-c:a", "aac", path("film.mp4")}));
        }
        TestProcess shell;
        shell.setWorkingDirectory(m_work.path());
        shell.setProcessEnvironment(m_env);
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), layout.line + QStringLiteral(" -o out.avi > 1.txt 2> 2.txt")});
        ASSERT_TRUE(shell.waitForStarted());
        pid_t front = 0;
        QList<pid_t> engines;
        ASSERT_TRUE(waitFor(
            [&] {
                for (pid_t pid : childrenOf(pid_t(shell.processId())))
                    if (commandLineOf(pid).startsWith("./mencoder.exe"))
                        front = pid;
                engines = front ? childrenOf(front) : QList<pid_t>();
                return engines.size() == layout.engines;
            },
            20000))
            << engines.size() << " engines";
        QThread::msleep(300);
        ::kill(front, GetParam());

        EXPECT_TRUE(waitFor([&] { return hasEnded(front); }, 10000)) << "the front stays";
        for (pid_t engine : engines)
            EXPECT_TRUE(waitFor([&] { return hasEnded(engine); }, 5000))
                << "ffmpeg " << engine << " outlived the front";
        ASSERT_TRUE(shell.finishWithin(5000));
        EXPECT_EQ(shell.exitCode(), 128 + GetParam()) << "the front ends by the signal it got";
        if (GetParam() != SIGKILL) { // else the run removes them
            EXPECT_TRUE(QDir(m_work.path())
                            .entryList({QLatin1String(tools::kHalfFilePrefix) + u'*'},
                                       QDir::Files | QDir::System)
                            .isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, EncoderFrontTwoProcessSignals, testing::Values(SIGTERM, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
