/*
 * Runs the encoder on short generated clips, once for each path through its options, and judges it
 * by exit code, printed messages and a probe of the file left on disk. Clips are made before the
 * tests and read through clip(), while results go to out(), where names are reused between runs,
 * so leftovers matter. Besides successful encodes, the tests cover a container step that cannot
 * write its file, a source that is cut off, and a clip of a single frame.
 */
#include "tests/run/RunFixture.h"

using namespace vireo;
using namespace vireo::test;

namespace {

class EncodeBranches : public RunFixture {
  protected:
    // This static function hides the one in RunFixture, so the base version has to be called here
    // explicitly. It comes first because the clips made below build on the fixture's own set-up.
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        // Two MP3 streams of different tones in one AVI.
        makeClip("two-audio.avi",
                 testSource("320x240", 4, 440) +
                     QStringList{"-f", "lavfi", "-i", "sine=frequency=1000:duration=4", "-map",
                                 "0:v", "-map", "1:a", "-map", "2:a", "-c:v", "mpeg4", "-c:a",
                                 "libmp3lame"});
        // The order of the -map options fixes the order of the audio streams: 440 Hz, then 1000
        // Hz, then 2000 Hz. ChosenAudioStreamCarriesItsTone relies on that order.
        makeClip("three-audio.mkv",
                 testSource("320x240", 4, 440) +
                     QStringList{"-f",   "lavfi", "-i",   "sine=frequency=1000:duration=4",
                                 "-f",   "lavfi", "-i",   "sine=frequency=2000:duration=4",
                                 "-map", "0:v",   "-map", "1:a",
                                 "-map", "2:a",   "-map", "3:a",
                                 "-c:v", "mpeg4", "-c:a", "libmp3lame"});
    }
};

} // namespace

TEST_F(EncodeBranches, PdaOnePass) {
    const ProgramResult r =
        runList({record(clip("clip.avi"), out("clip_PocketPC.avi"))}, {"--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Written: " + out("clip_PocketPC.avi")));
    const auto streams = probeStreams(out("clip_PocketPC.avi"));
    const auto video = streamOf(streams, "video");
    const auto audio = streamOf(streams, "audio");
    // Both must be present before they are dereferenced below, so a missing stream ends the test
    // here.
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(video->codec, "mpeg4");
    EXPECT_EQ(video->tag, "DX50");
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    EXPECT_NEAR(video->packets, 100, 1);
    EXPECT_EQ(audio->codec, "mp3");
    EXPECT_EQ(audio->channels, 1);
    EXPECT_EQ(audio->sampleRate, 22050);
    EXPECT_NEAR(video->duration, 4.0, 0.5);
    // The task list must be gone from the work folder once the run has succeeded.
    EXPECT_FALSE(QFile::exists(workDir() + "pocketTaches.txt"));
}

TEST_F(EncodeBranches, EveryVideoAndAudioBranchKeepsEveryFrame) {
    struct Case {
        const char* name;
        QStringList args;
        // May be left empty, as may check: the task then keeps the values record() gives it, and
        // the loop tests check before calling it.
        std::function<void(TaskValues&)> values;
        const char* output; // the file the run must leave
        const char* tag;    // video FourCC, nullptr where the source's stays
        qint64 frames;      // the cut may end one frame late, never early
        std::function<void(const std::vector<StreamInfo>&)> check;
    };
    const QList<Case> cases = {
        {"two passes with XviD",
         {"--device", "PDA", "--switch", "2pass", "XviD"},
         {},
         "x.avi",
         "XVID",
         100,
         {}},
        {"Archos re-mux", {"--device", "Archos AV100/AV300 series"}, {}, "x_.avi", "XVID", 100, {}},
        {"Gemsoc DivX 4", {"--device", "Gemsoc Media Jukebox"}, {}, "x_.avi", "DX50", 100, {}},
        {"cut of 3 s",
         {"--device", "PDA"},
         [](TaskValues& v) {
             // Starting at 1 s and lasting 3 s, the cut reaches the end of the 4 s clip; at 25
             // frames a second that is the 75 frames expected below.
             v.cutStart = "1";
             v.cutLength = "3";
         },
         "x.avi",
         "DX50",
         75,
         {}},
        {"no audio",
         {"--device", "PDA", "--switch", "NoAudio"},
         {},
         "x.avi",
         "DX50",
         100,
         [](const std::vector<StreamInfo>& s) { EXPECT_FALSE(streamOf(s, "audio")); }},
        {"audio copy",
         {"--device", "PDA", "--switch", "DirectAudioStreamCopy"},
         {},
         "x.avi",
         "DX50",
         100,
         [](const std::vector<StreamInfo>& s) {
             // A failed assertion leaves just this lambda, which is enough to keep value() from
             // being called on a missing stream.
             ASSERT_TRUE(streamOf(s, "audio"));
             // 44100 Hz stereo tells a copy from an encode: PdaOnePass shows that the same device
             // otherwise gives 22050 Hz mono.
             EXPECT_EQ(streamOf(s, "audio").value().sampleRate, 44100);
             EXPECT_EQ(streamOf(s, "audio").value().channels, 2);
         }},
        {"video copy",
         {"--device", "PDA", "--switch", "DirectVideoStreamCopy", "2pass"},
         {},
         "x.avi",
         nullptr,
         100,
         [](const std::vector<StreamInfo>& s) {
             EXPECT_EQ(streamOf(s, "video").value().width, 320);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share these two names, so a file left by an earlier case could be probed in
        // place of a missing result, or make the check that x.avi is gone fail.
        QFile::remove(out("x.avi"));
        QFile::remove(out("x_.avi"));
        const ProgramResult r =
            runList({record(clip("clip.avi"), out("x.avi"), 4, c.values)}, c.args);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const auto streams = probeStreams(out(c.output));
        const auto video = streamOf(streams, "video");
        // Unlike the exit code check above, this one ends the whole test, so the remaining cases
        // are not run.
        ASSERT_TRUE(video) << c.output;
        EXPECT_EQ(video->codec, "mpeg4");
        if (c.tag) {
            EXPECT_EQ(video->tag, c.tag);
        }
        // FFmpeg's clip ends with a frame that repeats the one before: kept, or not.
        EXPECT_GE(video->packets, c.frames);
        // With the line above this allows 100 or 101 frames for a full clip, and 75 or 76 for the
        // cut.
        EXPECT_LE(video->packets, c.frames + 1);
        if (QString(c.output) == "x_.avi") {
            EXPECT_FALSE(QFile::exists(out("x.avi"))); // only the re-muxed file is left
        }
        if (c.check)
            c.check(streams);
    }
}

TEST_F(EncodeBranches, ChosenAudioStreamCarriesItsTone) {
    struct Case {
        const char* source;
        const char* stream; // as the stream chooser numbers them, from 1
        double tone;
    };
    for (const Case& c : {Case{"two-audio.avi", "2", 1000}, Case{"two-audio.avi", "1", 440},
                          Case{"three-audio.mkv", "1", 440}, Case{"three-audio.mkv", "2", 1000},
                          Case{"three-audio.mkv", "3", 2000}}) {
        SCOPED_TRACE(std::string(c.source) + " stream " + c.stream);
        const ProgramResult r = runList({record(clip(c.source), out("tone.avi"), 4,
                                                [&](TaskValues& v) { v.audioStream = c.stream; })},
                                        {"--device", "PDA"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // A 6% margin keeps the tones apart: 440 Hz accepts about 414 to 466, 1000 Hz accepts 940
        // to 1060, and 2000 Hz accepts 1880 to 2120. A wrongly chosen stream therefore cannot
        // pass.
        EXPECT_NEAR(toneOf(out("tone.avi")), c.tone, c.tone * 0.06);
        EXPECT_NEAR(streamOf(probeStreams(out("tone.avi")), "video").value().packets, 100, 1);
    }
}

TEST_F(EncodeBranches, AFailedContainerStepKeepsTheEncodedFile) {
    // A folder where the container step's file should go: nothing can be written there.
    QFile::remove(out("k.avi"));
    // The folder blocks k_.avi but not k.avi, so the encode itself can succeed and the failure
    // falls on the step after it.
    ASSERT_TRUE(QDir().mkpath(out("k_.avi")));
    const ProgramResult r =
        runList({record(clip("clip.avi"), out("k.avi"))}, {"--device", "Archos AV400 series"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Failed: " + out("k_.avi") + " (\"" + out("k_.avi") +
                               "\" is a folder: the film cannot be written there.)"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        ") (the AVI container step failed; the encoded file is kept: " + out("k.avi") + ")\n"))
        << r.out.toStdString();
    // The kept file must be the complete encode, with the clip's 100 frames, and not a remnant.
    EXPECT_NEAR(streamOf(probeStreams(out("k.avi")), "video").value().packets, 100, 1);
    QFile log(workDir() + "Log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("is kept"));

    // What the encoder left is itself short of the source's length (here a source cut off after
    // a third of its 4 s): kept, but not called the encoded film.
    QFile whole(clip("clip.avi"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The cut is a third of the bytes, which need not be exactly a third of the playing time. The
    // message checks below therefore leave the measured seconds open and fix just the text around
    // them.
    writeBytes(out("third.avi"), whole.read(whole.size() / 3));
    ASSERT_TRUE(QDir().mkpath(out("s_.avi")));
    const ProgramResult s =
        runList({record(out("third.avi"), out("s.avi"))}, {"--device", "Archos AV400 series"});
    EXPECT_EQ(s.exitCode, 1);
    // Takes what follows the separator, here "cut short: ... s of 4.0 s): " and the path. If the
    // message is absent the result is empty, and both checks below fail.
    const QString said = s.out.section(
        ") (the AVI container step failed; the encoder's file is kept, but it is not whole (", 1);
    EXPECT_TRUE(said.startsWith("cut short: ")) << s.out.toStdString();
    EXPECT_TRUE(said.contains(" s of 4.0 s): " + out("s.avi") + ")\n")) << s.out.toStdString();
}

// A clip of one picture and a blink of sound: the sound is too short to normalise (and FFmpeg's
// normaliser would crash on it), so it is encoded as it is, with its picture.
TEST_F(EncodeBranches, AOneFrameClipWithSoundIsWritten) {
    // At 25 frames a second, 0.04 s is exactly one frame.
    makeClip("blink.mp4", {"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=0.04", "-f",
                           "lavfi", "-i", "sine=duration=0.04", "-c:v", "libx264", "-c:a", "aac"});
    const ProgramResult r =
        runList({record(clip("blink.mp4"), out("blink.avi"), 1)}, {"--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Written: " + out("blink.avi")));
    const auto streams = probeStreams(out("blink.avi"));
    ASSERT_TRUE(streamOf(streams, "video") && streamOf(streams, "audio"));
    // Exactly one packet, without the tolerance used for longer clips: a lost or doubled frame
    // here is the whole film.
    EXPECT_EQ(streamOf(streams, "video")->packets, 1);
}
