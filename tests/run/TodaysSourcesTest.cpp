// The sources people have today, each made with ffmpeg and converted with `vireo-cli convert`:
// the output keeps the source's real frame rate and every frame, its picture lasts as long as
// its sound, a cut starts and ends where asked, and what cannot be converted whole fails.

#include "tests/run/RunFixture.h"

#include <QMap>
#include <cmath>

using namespace vireo;
using namespace vireo::test;

namespace {

// What ffprobe finds of one stream of a file, counted from its packets.
struct Measured {
    QString codec, tag, rate;
    int width = 0, height = 0;
    qint64 frames = 0;
    double duration = 0;
};

Measured measure(const QString& path, const char* kind) {
    TestProcess p;
    p.start(QStringLiteral("ffprobe"),
            {"-v", "error", "-count_frames", "-select_streams", QString(kind) + ":0",
             "-show_entries",
             "stream=codec_name,codec_tag_string,r_frame_rate,width,height,nb_read_frames,"
             "duration",
             "-of", "default=noprint_wrappers=1", path});
    p.finishWithin(60000);
    QMap<QString, QString> v;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.contains('='))
            v.insert(line.section('=', 0, 0), line.section('=', 1));
    return {v["codec_name"],         v["codec_tag_string"], v["r_frame_rate"],
            v["width"].toInt(),      v["height"].toInt(),   v["nb_read_frames"].toLongLong(),
            v["duration"].toDouble()};
}

// The colours of every frame, each the picture's average as "rrggbb".
QStringList frameColours(const QString& path) {
    TestProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-vf", "scale=1:1", "-f",
                                       "rawvideo", "-pix_fmt", "rgb24", "-"});
    p.finishWithin(60000);
    const QByteArray bytes = p.readAllStandardOutput();
    QStringList colours;
    for (qsizetype i = 0; i + 2 < bytes.size(); i += 3)
        colours << QString::fromLatin1(bytes.mid(i, 3).toHex());
    return colours;
}

// Which of red, green and blue is strongest in the top tenth of the first picture.
QChar topColour(const QString& path) {
    TestProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-v", "error", "-i", path, "-vf", "crop=iw:ih/10:0:0,scale=1:1", "-frames:v", "1",
             "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    p.finishWithin(60000);
    const QByteArray rgb = p.readAllStandardOutput();
    if (rgb.size() < 3)
        return u'?';
    const auto c = [&](int i) { return quint8(rgb[i]); };
    return c(0) > c(1) && c(0) > c(2) ? u'r' : c(1) > c(2) ? u'g' : u'b';
}

class TodaysSources : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
        const QStringList small = testSource("320x240", 3, 440);
        makeClip("h264.mp4", small + h264 + QStringList{"-c:a", "aac"});
        makeClip("h264.mkv", small + h264 + QStringList{"-c:a", "aac"});
        makeClip("h264.mov", small + h264 + QStringList{"-c:a", "aac"});
        makeClip("rec25.ts", small + h264 + QStringList{"-c:a", "aac"});
        // Coded as interlaced fields, as a TV recording of 50 fields a second.
        makeClip("rec50i.ts", testSource("720x576", 3, 440) + h264 +
                                  QStringList{"-vf", "setfield=tff", "-flags", "+ilme+ildct",
                                              "-x264opts", "tff=1", "-c:a", "mp2"});
        // A phone's variable rate: 2 s at 30 fps, 4 s at 15, 2 s at 30 (22.5 on average).
        makeClip("phone-vfr.mp4",
                 QStringList{"-f", "lavfi", "-i",
                             "testsrc=size=320x240:rate=30:duration=6,setpts='if(lt(N,60),N,"
                             "if(lt(N,120),60+(N-60)*2,180+(N-120)))/30/TB'",
                             "-f", "lavfi", "-i", "sine=duration=8", "-fps_mode", "passthrough",
                             "-shortest"} +
                     h264 + QStringList{"-c:a", "aac"});
        makeClip("clip.wmv", small + QStringList{"-c:v", "wmv2", "-c:a", "wmav2"});
        makeClip("clip.flv",
                 small + QStringList{"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "44100"});
        makeClip("clip.webm", small + QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime",
                                                  "-cpu-used", "8", "-c:a", "libopus"});
        makeClip("dvd.mpg", testSource("720x576", 3, 440) + QStringList{"-target", "pal-dvd"});
        makeClip("camera.dv",
                 testSource("720x576", 3, 440) + QStringList{"-ar", "48000", "-target", "pal-dv"});
        makeClip("mp3.avi", small + QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame"});
        // A title card stored as the first video track, not marked as a cover: one JPEG picture,
        // which only the track's length tells from a camera's motion JPEG.
        makeClip("card.jpg", {"-f", "lavfi", "-i", "color=red:size=640x360", "-frames:v", "1"});
        for (const char* name : {"card-first.mkv", "card-first.avi"})
            makeClip(name, {"-i", clip("card.jpg"), "-i", clip("mp3.avi"), "-map", "0:v", "-map",
                            "1:v", "-map", "1:a", "-c", "copy"});
        // Recorded sideways with a note to show it turned: red on the left, blue on the right, so
        // that the top of the picture as shown is one colour.
        makeClip("sideways-coded.mp4",
                 QStringList{"-f", "lavfi", "-i", "color=red:size=320x180:rate=30:duration=3", "-f",
                             "lavfi", "-i", "color=blue:size=320x180:rate=30:duration=3", "-f",
                             "lavfi", "-i", "sine=duration=3", "-filter_complex", "[0][1]hstack[v]",
                             "-map", "[v]", "-map", "2:a"} +
                     h264 + QStringList{"-c:a", "aac"});
        ffmpeg({"-i", clip("sideways-coded.mp4"), "-c", "copy", "-metadata:s:v:0", "rotate=90",
                clip("sideways.mp4")});
        // One key frame every 10 s; red until 2 s, green until 5 s, blue after.
        makeClip("sparse-keys.mp4", QStringList{"-f",
                                                "lavfi",
                                                "-i",
                                                "color=red:size=320x240:rate=25:duration=2",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "color=lime:size=320x240:rate=25:duration=3",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "color=blue:size=320x240:rate=25:duration=7",
                                                "-f",
                                                "lavfi",
                                                "-i",
                                                "sine=duration=12",
                                                "-filter_complex",
                                                "[0][1][2]concat=n=3:v=1:a=0[v]",
                                                "-map",
                                                "[v]",
                                                "-map",
                                                "3:a",
                                                "-g",
                                                "250"} +
                                        h264 + QStringList{"-c:a", "aac"});
    }

    ProgramResult convert(const QString& source, const QString& output,
                          const QStringList& extra = {}) {
        return vireoCli(QStringList{"convert", "--quiet", source, "-o", output, "--device", "PDA"} +
                            extra,
                        m_env);
    }
};

} // namespace

TEST_F(TodaysSources, KeepTheirRealRateEveryFrameAndTheirSync) {
    struct Case {
        const char* source;
        const char* rate; // the output's frame rate
        qint64 frames;    // the frames it holds, within one (two for a variable rate)
        double seconds;   // how long picture and sound last
    };
    const Case cases[] = {
        {"h264.mp4", "25/1", 75, 3},       {"h264.mkv", "25/1", 75, 3},
        {"h264.mov", "25/1", 75, 3},       {"rec25.ts", "25/1", 75, 3},
        {"rec50i.ts", "25/1", 75, 3},      {"phone-vfr.mp4", "45/2", 180, 8},
        {"clip.wmv", "25/1", 75, 3},       {"clip.flv", "25/1", 75, 3},
        {"clip.webm", "25/1", 75, 3},      {"dvd.mpg", "25/1", 75, 3},
        {"camera.dv", "25/1", 75, 3},      {"mp3.avi", "25/1", 75, 3},
        {"sideways.mp4", "30/1", 90, 3},   {"card-first.mkv", "25/1", 75, 3},
        {"card-first.avi", "25/1", 75, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString output = out(QString(c.source).replace('.', '_') + ".avi");
        const ProgramResult r = convert(clip(c.source), output);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("Written: " + output)) << r.out.toStdString();
        const Measured video = measure(output, "v");
        const Measured audio = measure(output, "a");
        EXPECT_EQ(video.codec, "mpeg4");
        EXPECT_EQ(video.tag, "DX50");
        EXPECT_EQ(audio.codec, "mp3");
        EXPECT_EQ(video.rate, c.rate);
        EXPECT_NEAR(double(video.frames), double(c.frames), c.frames == 180 ? 2.0 : 1.0);
        EXPECT_NEAR(video.duration, c.seconds, 0.15);
        EXPECT_NEAR(video.duration, audio.duration, 0.1) << "picture and sound part";
    }
}

// Shown as players show it: upright, the left side of the coded picture on top.
TEST_F(TodaysSources, ARotationTagIsHonoured) {
    const QString output = out("sideways.avi");
    ASSERT_EQ(convert(clip("sideways.mp4"), output).exitCode, 0);
    const Measured video = measure(output, "v");
    EXPECT_GT(video.height, video.width) << video.width << "x" << video.height;
    EXPECT_EQ(topColour(output), topColour(clip("sideways.mp4")))
        << "ffmpeg's own reading of the tag turns the picture the same way";
    EXPECT_NE(topColour(output), u'?');
}

// One key frame in ten seconds: the cut still starts and ends at the frame asked for.
TEST_F(TodaysSources, ACutStartsAndEndsWhereAsked) {
    const QString output = out("cut.avi");
    const ProgramResult r = convert(clip("sparse-keys.mp4"), output, {"--cut", "2:3"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList colours = frameColours(output);
    ASSERT_GE(colours.size(), 75);
    EXPECT_LE(colours.size(), 76);
    // Green only: red would be before 2 s, blue after 5 s.
    for (const QString& colour : colours) {
        const auto part = [&](int i) { return colour.mid(2 * i, 2).toInt(nullptr, 16); };
        EXPECT_TRUE(part(0) < 0x40 && part(1) > 0xc0 && part(2) < 0x40) << colour.toStdString();
    }
    EXPECT_NEAR(measure(output, "a").duration, 3, 0.1);
}

// An encoder that ends well on a damaged source still leaves too little: that is a failure,
// and the file stays for a look.
TEST_F(TodaysSources, WhatIsNotWrittenWholeFails) {
    QFile whole(clip("mp3.avi")), cut(out("cut-short.avi"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(whole.size() / 3)); // the header still promises 3 s
    cut.close();
    const QString output = out("cut-short_PocketPC.avi");
    const ProgramResult r = convert(out("cut-short.avi"), output);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Failed: " + output + " (cut short: ")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(output).size() > 0);
    // Followed line by line (a source long enough for the progress to show), the task does not
    // end "Done:" before it fails.
    ASSERT_TRUE(
        ffmpeg({"-stream_loop", "79", "-i", clip("mp3.avi"), "-c", "copy", out("long.avi")}));
    QFile longWhole(out("long.avi")), longCut(out("long-cut.avi"));
    ASSERT_TRUE(longWhole.open(QIODevice::ReadOnly) && longCut.open(QIODevice::WriteOnly));
    longCut.write(longWhole.read(longWhole.size() / 3));
    longCut.close();
    const ProgramResult shown = vireoCli(
        {"convert", out("long-cut.avi"), "-o", out("shown.avi"), "--device", "PDA"}, m_env);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_TRUE(shown.out.contains("Encoding streams")) << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("Failed: " + out("shown.avi"))) << shown.out.toStdString();
    EXPECT_FALSE(shown.out.contains("Done: ")) << shown.out.toStdString();
    // A script reading JSON lines learns which task it was, and that it was not written.
    const ProgramResult json = vireoCli({"convert", out("long-cut.avi"), "-o", out("json.avi"),
                                         "--device", "PDA", "--progress=json"},
                                        m_env);
    EXPECT_EQ(json.exitCode, 1);
    const QString endLine = "\"task\":\"" + out("json.avi") + "\",\"written\":false}";
    EXPECT_TRUE(json.out.contains(endLine)) << json.out.toStdString();

    // A recording whose picture is noise past its first moments: its sound is whole, and so
    // is the file's length, but the picture stops.
    ASSERT_TRUE(makeRecordingWhosePictureStops(out("recording.ts"), 6));
    const ProgramResult stopped = convert(out("recording.ts"), out("recording.avi"));
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.out.contains("Failed: " + out("recording.avi") + " (the picture stops at "))
        << stopped.out.toStdString();

    // Sound that an AVI cannot carry is refused before anything is queued.
    const ProgramResult copy =
        convert(clip("h264.mp4"), out("copy.avi"), {"--switch", "DirectAudioStreamCopy"});
    EXPECT_EQ(copy.exitCode, 1);
    EXPECT_TRUE(copy.err.contains("its AAC sound cannot be copied into an AVI file"))
        << copy.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out("copy.avi")));
}

// Two sources of one name would share an output; a name too long for the file system would
// only fail after the encoding. Both are refused before anything runs.
TEST_F(TodaysSources, CollidingOrOverlongOutputsAreRefusedFirst) {
    QDir().mkpath(out("same"));
    QFile::copy(clip("h264.mp4"), out("same/a.mp4"));
    QFile::copy(clip("h264.mkv"), out("same/a.mkv"));
    const ProgramResult both = vireoCli(
        {"convert", out("same/a.mp4"), out("same/a.mkv"), "--device", "PDA", "-o", out("same")},
        m_env);
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_TRUE(both.err.contains("would both be written to " + out("same/a_PocketPC.avi")))
        << both.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out("same/a_PocketPC.avi")));

    const QString longName = out(QString(250, 'N') + ".avi");
    ASSERT_TRUE(QFile::copy(clip("mp3.avi"), longName));
    const ProgramResult overlong = vireoCli({"convert", longName, "--device", "PDA"}, m_env);
    EXPECT_EQ(overlong.exitCode, 1);
    EXPECT_TRUE(overlong.err.contains("is longer than the 255 bytes"))
        << overlong.err.toStdString();
}

// A subtitle file beside the source in a Windows code page, with none chosen, is still burnt
// in; an audio copy copies the chosen stream.
TEST_F(TodaysSources, SubtitlesInAWindowsCodePageAndTheChosenCopiedStream) {
    QDir().mkpath(out("subs"));
    ASSERT_TRUE(QFile::copy(clip("mp3.avi"), out("subs/film.avi")));
    QFile srt(out("subs/film.srt"));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\r\n00:00:00,500 --> 00:00:02,500\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n"); // cp1251
    srt.close();
    const QString subtitled = out("subs/film_PocketPC.avi");
    const ProgramResult r =
        vireoCli({"convert", "--quiet", out("subs/film.avi"), "--device", "PDA"}, m_env);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Written: " + subtitled));

    makeClip("two-sounds.mkv",
             testSource("320x240", 3, 440) +
                 QStringList{"-f", "lavfi", "-i", "sine=frequency=1000:duration=3", "-map", "0:v",
                             "-map", "1:a", "-map", "2:a", "-c:v", "mpeg4", "-c:a:0", "aac",
                             "-c:a:1", "libmp3lame"});
    const QString copied = out("copied.avi");
    const ProgramResult copy =
        convert(clip("two-sounds.mkv"), copied,
                {"--switch", "DirectAudioStreamCopy", "--audio-stream", "2"});
    ASSERT_EQ(copy.exitCode, 0) << copy.out.toStdString() << copy.err.toStdString();
    EXPECT_EQ(measure(copied, "a").codec, "mp3");
}
