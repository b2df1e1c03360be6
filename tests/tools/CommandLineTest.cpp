// The encoder front's two pure steps: Vireo's command lines read into a job, and a job turned
// into ffmpeg's arguments.

#include "tools/encoder-front/CommandLine.h"
#include "tools/encoder-front/CropReport.h"
#include "tools/encoder-front/FfmpegCommand.h"
#include "tools/encoder-front/FfmpegProgress.h"
#include "tools/encoder-front/IdentifyLines.h"
#include "tools/encoder-front/SourceFacts.h"

#include <QByteArray>
#include <QByteArrayList>
#include <gtest/gtest.h>

// The pictures zimg's scaler is given: planar YUV only.
#define PLANAR_YUV                                                                                 \
    "yuv420p|yuvj420p|yuv422p|yuvj422p|yuv444p|yuvj444p|yuv411p|yuv410p|yuv440p|yuvj440p|"        \
    "yuv420p10le|yuv422p10le|yuv444p10le|yuv420p12le|yuv422p12le|yuv444p12le"

using namespace vireo::front;

namespace {

// Splits at blanks as the script shell does; quotes are not needed in these cases.
QByteArrayList words(const char* text) {
    QByteArrayList list = QByteArray(text).split(' ');
    // Two blanks in a row leave an empty entry after the split, which would otherwise reach the
    // parser as an argument of its own.
    list.removeAll(QByteArray());
    return list;
}

// A refused line marks the test as failed, with the parser's sentence, and yields a default job,
// so the caller goes on without touching an empty optional.
EncoderJob jobOf(const char* line) {
    const ParsedCommandLine parsed = parseCommandLine(words(line));
    EXPECT_TRUE(parsed.job) << line << ": " << parsed.error.toStdString();
    return parsed.job.value_or(EncoderJob{});
}

// A 25 fps 640x480 source of 10 s with two audio streams (AAC, then MP3).
SourceFacts source() {
    SourceFacts facts;
    facts.duration = 10;
    SourceStream video;
    video.index = 0;
    video.type = "video";
    video.codec = "h264";
    video.width = 640;
    video.height = 480;
    video.averageFps = 25;
    // Equal average and base rates make this a steady picture; the test of the halves sets the
    // average to 24.6 to get a variable one.
    video.baseFps = 25;
    SourceStream aac;
    aac.index = 1;
    aac.type = "audio";
    aac.codec = "aac";
    aac.sampleRate = 48000;
    // Copied from the first audio stream, so only the index, the codec and the sample rate differ.
    SourceStream mp3 = aac;
    mp3.index = 2;
    mp3.codec = "mp3";
    mp3.sampleRate = 44100;
    // The video must stay first: tests below reach it as streams[0] to change its size, rate or
    // rotation, or erase it.
    facts.streams = {video, aac, mp3};
    return facts;
}

// Joining with blanks lets one expected piece span several arguments, such as an option with its
// value, and so pins that they are neighbours.
QByteArray joined(const FfmpegCommand& command) {
    return command.arguments.join(' ');
}

// The facts are null for the lines that read standard input. The names of the half files stay
// empty, which rules out an encoding in two halves.
FfmpegCommand commandFor(const char* line, const SourceFacts* facts) {
    JobFiles files;
    files.passLog = "divx2pass";
    files.subtitles = "vireo-subtitles-1.ass";
    files.cropReport = "vireo-crop-1.txt";
    return ffmpegCommand(jobOf(line), facts, files);
}

} // namespace

// Every form the scripts, the crop detection and the players' lines write.
TEST(CommandLine, ReadsEveryFormVireoWrites) {
    const EncoderJob pda = jobOf(
        "clip.avi -af volume=10,volnorm,extrastereo=3.6 -aid 2 -srate 22050 -oac mp3lame "
        "-lameopts mode=3:cbr:br=24 -sub s.srt -subfont-autoscale 3 -subcp latin1 -font Arial.ttf "
        "-vf lavcdeint,ivtc=1,crop=600:400:20:40,scale=320:240,rotate=2,eq2=1.0:1.5:0.03:1.1,"
        "expand=220:176 -sws 9 -ofps 23.976 -ovc lavc "
        "-lavcopts vcodec=mpeg4:threads=2:vhq:vmax_b_frames=2:vbitrate=248 -ffourcc DX50 -o "
        "out.avi");
    EXPECT_EQ(pda.input, "clip.avi");
    EXPECT_EQ(pda.output, "out.avi");
    EXPECT_EQ(pda.video, VideoCodec::Mpeg4);
    EXPECT_EQ(pda.videoKbps, 248);
    EXPECT_TRUE(pda.highQuality);
    EXPECT_EQ(pda.bFrames, 2);
    EXPECT_EQ(pda.fourCC, "DX50");
    EXPECT_EQ(pda.audio, AudioCodec::Mp3);
    EXPECT_EQ(pda.audioKbps, 24);
    // Comes from mode=3 in the MP3 options; mode=2 in the encoding cases below asks for two
    // channels.
    EXPECT_EQ(pda.channels, 1);
    EXPECT_EQ(pda.sampleRate, 22050);
    EXPECT_EQ(pda.audioStream, 2);
    EXPECT_EQ(pda.volumeDb, 10);
    EXPECT_TRUE(pda.normalise);
    EXPECT_EQ(pda.stereoWidening, 3.6);
    // Counts the entries of -vf alone, in the order written: crop is the third and eq2 the sixth,
    // hence the indexes 2 and 5. The sound filters of -af land in fields of their own.
    ASSERT_EQ(pda.filters.size(), 7u);
    EXPECT_EQ(pda.filters[2].values, (std::vector<double>{600, 400, 20, 40}));
    EXPECT_EQ(pda.filters[5].values, (std::vector<double>{1.0, 1.5, 0.03, 1.1}));
    // Set by -sws 9; in the ffmpeg command the same option shows up as the lanczos filter.
    EXPECT_TRUE(pda.sharpScaler);
    EXPECT_EQ(pda.outputFps, 23.976);
    ASSERT_TRUE(pda.subtitles);
    EXPECT_EQ(pda.subtitles->codePage, "latin1");

    // The bitrate is called br here, vbitrate under -lavcopts and bitrate under -xvidencopts; all
    // three end in videoKbps.
    const EncoderJob divx4 = jobOf("- -oac copy -demuxer 2 -audio-preload 0.0 -vf scale=320:240 "
                                   "-ovc divx4 -divx4opts q=5:pass=2:br=300 -o x.avi");
    EXPECT_EQ(divx4.input, "-");
    EXPECT_TRUE(divx4.mpegProgramStream);
    EXPECT_EQ(divx4.pass, 2);
    EXPECT_EQ(divx4.videoKbps, 300);
    EXPECT_EQ(divx4.audio, AudioCodec::Copy);

    const EncoderJob xvid = jobOf("a.avi -nosound -ss 1:30 -endpos 2.5 -ovc xvid -xvidencopts "
                                  "vhq=4:max_bframes=0:bitrate=248:pass=1 -ffourcc XVID -o x.avi");
    EXPECT_EQ(xvid.video, VideoCodec::Xvid);
    EXPECT_EQ(xvid.pass, 1);
    EXPECT_EQ(xvid.audio, AudioCodec::None);
    // Minutes and seconds: 1 * 60 + 30.
    EXPECT_EQ(xvid.start, 90);
    // Counted from the start point, not from the beginning of the file: this job covers 2.5 s from
    // 90 s on.
    EXPECT_EQ(xvid.length, 2.5);

    const EncoderJob crop = jobOf("a.avi -nosound -ofps 1 -endpos 100 -vf cropdetect -ovc lavc "
                                  "-lavcopts vcodec=mpeg4:vme=0");
    // An analysis writes no film, so a line without -o is accepted and leaves the output empty.
    EXPECT_TRUE(crop.output.isEmpty());
    EXPECT_TRUE(crop.has(VideoFilter::Kind::CropDetect));

    const EncoderJob dvdSubs = jobOf("- -ifo VTS_01_0.IFO -sid 1 -demuxer 2 -o x.avi");
    ASSERT_TRUE(dvdSubs.dvdSubtitles);
    EXPECT_EQ(dvdSubs.dvdSubtitles->id, 1);

    // The input may also stand last, after all the options.
    const EncoderJob frames =
        jobOf("-frames 260 -speed 100 -vf framestep=25 -vo jpeg -nosound a.avi");
    EXPECT_EQ(frames.frameLimit, 260);
    EXPECT_EQ(frames.input, "a.avi");
}

TEST(CommandLine, RefusesWhatItCannotHonourInOneSentence) {
    // Each line holds one thing to refuse: an unknown codec, filter or option, a malformed number
    // or time, a value out of range, a FourCC of five letters, an option without its value, a
    // second input or none.
    for (const char* line :
         {"a.avi -ovc x264 -o b.avi", "a.avi -vf scale=320 -o b.avi", "a.avi -vf hqdn3d -o b.avi",
          "a.avi -lavcopts vcodec=h264 -o b.avi", "a.avi -ofps fast -o b.avi",
          "a.avi b.avi -o c.avi", "-o b.avi", "a.avi -o", "a.avi -ss 1:x -o b.avi",
          "a.avi -lameopts mode=7 -o b.avi", "a.avi -ffourcc DIVX5 -o b.avi",
          "a.avi -xvidencopts bitrate=248:pass=3 -o b.avi", "a.avi -unknown 1 -o b.avi"}) {
        const ParsedCommandLine parsed = parseCommandLine(words(line));
        EXPECT_FALSE(parsed.job) << line;
        // Only the closing full stop is pinned, so the wording can change without touching this
        // test.
        EXPECT_TRUE(parsed.error.endsWith(QLatin1Char('.'))) << parsed.error.toStdString();
    }
}

TEST(FfmpegCommand, EncodesAsTheCommandLineAsks) {
    const SourceFacts facts = source();
    struct Case {
        const char* line;
        std::vector<const char*> present; // pieces of the argument list, in this order
        // Searched as plain text, so a short option needs its trailing blank: without it, "-t"
        // would also be found in "-tag:v" or "-threads".
        std::vector<const char*> absent;
    };
    // Some figures are derived. At 248 kbit/s the buffer is half the rate, 124k. A start at 1:00
    // is split into a jump to 55 s before -i and 5 s decoded after it, 55 + 5 = 60, while a start
    // at 2 s has no jump at all. The four values of eq2 are gamma, contrast, brightness and
    // saturation, in that order. An -ofps of 29.97 becomes the exact fraction 30000/1001.
    const Case cases[] = {
        {"c.mp4 -af volume=10,volnorm -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 "
         "-vf lavcdeint,crop=600:400:20:40,scale=320:240,rotate=2,eq2=1.0:1.5:0.03:1.1 -sws 9 "
         "-ovc lavc -lavcopts vcodec=mpeg4:threads=2:vhq:vmax_b_frames=0:vbitrate=248 "
         "-ffourcc DX50 -o o.avi",
         {"-nostdin", "-i file:c.mp4", "-map 0:0",
          "-vf yadif=mode=send_frame:parity=auto:deint=all,crop=600:400:20:40:exact=1,"
          "format=" PLANAR_YUV ",zscale=w=320:h=240:filter=lanczos:range=limited,setsar=1,"
          "transpose=dir=2,"
          "eq=gamma=1:contrast=1.5:brightness=0.03:saturation=1.1",
          "-c:v mpeg4 -b:v 248k -g 250 -bf 0 -maxrate 248k -bufsize 124k -cmp chroma -subcmp "
          "chroma -last_pred 2", "-r 25", "-tag:v DX50", "-map 0:1",
          "-c:a libmp3lame -b:a 24k -ac 1 -ar 22050 -af "
          "aresample=async=1:first_pts=0:out_chlayout=mono:rematrix_maxval=1,volume=10dB,"
          "dynaudnorm=b=1:p=0.89:g=19",
          "-f avi -y file:o.avi"},
         {"-ss", "-t ", "-pass", "-mbd"}},
        // The second audio stream of the file; the sample rate as the source's.
        {"c.mp4 -aid 2 -oac mp3lame -lameopts mode=2:cbr:br=128 -ovc lavc -o o.avi",
         {"-map 0:2", "-ac 2 -ar 44100 -af aresample=async=1:first_pts=0 -max"},
         {"volume", "dynaudnorm"}},
        // An accurate cut: a jump to a few seconds before, the rest decoded; length in the output.
        {"c.mp4 -ss 2 -endpos 3 -ovc lavc -lavcopts vbitrate=300 -o o.avi",
         {"-i file:c.mp4", "-b:v 300k", "-ss 2 -t 3 "},
         {"-ss 2 -i"}},
        {"c.mp4 -ss 1:00 -endpos 3 -ovc lavc -o o.avi", {"-ss 55 -i file:c.mp4", "-ss 5 -t 3 "}, {}},
        // Two passes: the first measures the picture only.
        {"c.mp4 -oac copy -ovc lavc -lavcopts vcodec=mpeg4:turbo:vhq:vbitrate=248:vpass=1 -o "
         "o.avi",
         {"-pass 1 -passlogfile divx2pass", "-an"},
         {"-mbd", "-cmp", "-subcmp", "-c:a"}},
        {"c.mp4 -oac mp3lame -ovc xvid -xvidencopts vhq=4:max_bframes=2:bitrate=248:pass=2 "
         "-ffourcc XVID -o o.avi",
         {"-c:v mpeg4 -b:v 248k -g 250 -bf 2 -cmp chroma -subcmp chroma -last_pred 2 -pass 2",
          "-tag:v XVID", "-c:a libmp3lame"},
         {"libxvid"}},
        {"c.mp4 -ovc xvid -xvidencopts vhq=4:max_bframes=0:bitrate=248 -o o.avi",
         {"-c:v libxvid -b:v 248k -g 250 -bf 0 -maxrate 248k -bufsize 124k -mbd rd"},
         {"-cmp", "-subcmp"}},
        // The re-mux step and a video copy keep the picture as it is, and its rate.
        {"o.avi -aid 2 -ovc copy -oac copy -ffourcc DX50 -o o_.avi",
         {"-c:v copy -r 25 -tag:v DX50"},
         {"-vf"}},
        {"c.mp4 -nosound -ofps 29.97 -ovc lavc -o o.avi", {"-r 30000/1001", "-an"}, {}},
        {"c.mp4 -sub s.srt -vf scale=320:240,rotate=1 -ovc lavc -o o.avi",
         {"setsar=1,subtitles=filename=vireo-subtitles-1.ass,transpose=dir=1"},
         {}},
        {"c.mp4 -vf scale=320:240,expand=220:176 -ovc lavc -o o.avi",
         {"pad=w='max(iw,220)':h='max(ih,176)':x=(ow-iw)/2:y=(oh-ih)/2"},
         {}},
        {"c.mp4 -nosound -ofps 1 -endpos 100 -vf cropdetect -ovc lavc -lavcopts vcodec=mpeg4:vme=0",
         {"-vf fps=1,cropdetect=skip=0,metadata=mode=print:file=vireo-crop-1.txt", "-an",
          "-t 100", "-f null -"},
         {"-r ", "-tag"}},
    };
    for (const Case& c : cases) {
        const FfmpegCommand command = commandFor(c.line, &facts);
        const QByteArray args = joined(command);
        SCOPED_TRACE(c.line);
        // Ends the whole test, not just this case: a refused job has no argument list worth
        // searching.
        ASSERT_TRUE(command.error.isEmpty()) << command.error.toStdString();
        qsizetype from = 0;
        for (const char* piece : c.present) {
            const qsizetype at = args.indexOf(piece, from);
            EXPECT_GE(at, 0) << "missing or out of order: " << piece << "\n in: " << args.data();
            // A missing piece leaves the position where it was, so the later pieces are still
            // looked for. Passing the -1 on would make Qt count from the end of the text.
            from = at < 0 ? from : at;
        }
        // Looks through the whole list, whereas the pieces above are searched from the last find
        // onwards.
        for (const char* piece : c.absent)
            EXPECT_FALSE(args.contains(piece)) << piece << "\n in: " << args.data();
    }
}

// A picture decoded, filtered and encoded anew goes through two processes: the decoder takes
// the source, the filters and the cut; the encoder the codecs and the file. The rest keeps one.
TEST(FfmpegCommand, TwoProcessesWhereThePictureIsEncodedAnew) {
    const SourceFacts facts = source();
    // Uses a cut, the second audio stream, a filter and a second pass together, so that each
    // option has to turn up on the proper side of the pipe.
    const FfmpegCommand cut = commandFor(
        "c.mp4 -ss 1:00 -endpos 3 -aid 2 -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 "
        "-vf scale=320:240 -sws 9 -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248:vpass=2 "
        "-ffourcc DX50 -o o.avi",
        &facts);
    ASSERT_TRUE(cut.twoProcesses);
    const QByteArray decoder = cut.twoProcesses->decoder.join(' ');
    const QByteArray encoder = cut.twoProcesses->encoder.join(' ');
    // The cut stands here in full, 55 s by the jump and 5 s decoded, and the chosen sound goes
    // along as plain PCM. The output is the pipe, so this process cannot print progress there.
    for (const char* piece : {"-nostdin -ss 55 -i file:c.mp4 -map 0:0 -vf "
                              "format=" PLANAR_YUV
                              ",zscale=w=320:h=240:filter=lanczos:range=limited,setsar=1,fps=25 "
                              "-map 0:2 -ss 5 -t 3 ",
                              "-c:v rawvideo -c:a pcm_s16le", "-f nut pipe:1"})
        EXPECT_TRUE(decoder.contains(piece)) << piece << "\n in: " << decoder.data();
    // The film goes to a file, which leaves this process's standard output free for the progress.
    // The question mark in the sound's map makes it optional: a source without sound is then no
    // error.
    for (const char* piece : {"-progress pipe:1", "-f nut -i pipe:0 -map 0:v:0 -threads 1 -c:v mpeg4 -b:v 248k",
                              "-pass 2 -passlogfile divx2pass", "-tag:v DX50 -map 0:a:0? -c:a "
                              "libmp3lame -b:a 24k -ac 1 -ar 22050", "-f avi -y file:o.avi"})
        EXPECT_TRUE(encoder.contains(piece)) << piece << "\n in: " << encoder.data();
    // What the decoder has done must not be repeated: a second -ss 5 here would drop another five
    // seconds, and a second filter chain would scale the picture twice.
    for (const char* piece : {"-vf", "file:c.mp4", "-ss", "-t "})
        EXPECT_FALSE(encoder.contains(piece)) << piece << "\n in: " << encoder.data();

    const FfmpegCommand firstPass = commandFor(
        "c.mp4 -oac copy -vf scale=320:240 -ovc lavc -lavcopts vcodec=mpeg4:vpass=1 -o o.avi",
        &facts);
    ASSERT_TRUE(firstPass.twoProcesses);
    // A copied sound would otherwise keep the job in one process, but the first pass measures the
    // picture alone. The decoder drops the sound and the encoder maps none.
    EXPECT_TRUE(firstPass.twoProcesses->decoder.join(' ').contains("-an -max_muxing"));
    EXPECT_FALSE(firstPass.twoProcesses->encoder.join(' ').contains("-map 0:a"));

    // Three reasons for a single process: the sound is passed through as it is, the picture is, or
    // nothing is encoded into a film.
    for (const char* single : {
             "c.mp4 -aid 2 -oac copy -vf scale=320:240 -ovc lavc -o o.avi", // sound copied
             "o.avi -ovc copy -oac copy -o o_.avi",                          // the re-mux
             "c.mp4 -nosound -vf cropdetect -ovc lavc -lavcopts vcodec=mpeg4", // an analysis
         })
        EXPECT_FALSE(commandFor(single, &facts).twoProcesses) << single;
    // A source on standard input keeps one process as well, although its picture is scaled and
    // encoded anew.
    EXPECT_FALSE(commandFor("- -demuxer 2 -vf scale=320:240 -ovc lavc -o o.avi", nullptr)
                     .twoProcesses);
}

// The engine's threads by the machine's cores and the pictures' sizes: the filters' by the
// source's, the encoding process's by the coded picture's. Up to two cores, one filter thread;
// where the cores are unknown or there is no filter, ffmpeg keeps its own choice.
TEST(FfmpegCommand, TheThreadsFollowTheCoresAndThePictureSizes) {
    struct Case {
        int cores, width, height;
        const char* line;
        const char* filterThreads;  // nullptr: no option
        const char* encoderThreads; // nullptr: one process
    };
    // The names tell the two coded sizes apart: 320x240 is 76,800 pixels and takes one encoder
    // thread in these rows, 640x360 is 230,400 and takes two from four cores on.
    const char* pda = "c.mp4 -oac mp3lame -vf scale=320:240 -ovc lavc -o o.avi";
    const char* vga = "c.mp4 -oac mp3lame -vf scale=640:360 -ovc lavc -o o.avi";
    // The filter count rounds up: 1920x1080 is 2,073,600 pixels, a little over four half millions,
    // so 5. At 3840x2160 the same sum gives 17, held down to the 15 cores. From four cores on,
    // 640x480 still gets 2 although it is less than half a million. The encoder's size is that
    // after the whole filter chain: scale=-2:360 turns 1280x720 into 640x360.
    const Case cases[] = {
        {0, 1920, 1080, vga, nullptr, "1"},  // cores unknown
        {2, 1920, 1080, vga, "1", "1"},      // up to two cores: one, whatever the size
        {1, 640, 480, pda, "1", "1"},
        {3, 1920, 1080, vga, "3", "1"},      // never more than the cores; the encoder alone
        {4, 640, 480, pda, "2", "1"},        // a small picture: two
        {4, 1920, 1080, vga, "4", "2"},
        {15, 640, 480, pda, "2", "1"},
        {15, 1920, 1080, pda, "5", "1"},     // HD: one per half a million pixels
        {15, 1920, 1080, vga, "5", "2"},     // the encoder's picture is as large as 640x360
        {15, 3840, 2160, vga, "15", "2"},
        {15, 1280, 720, "c.mp4 -oac mp3lame -vf scale=-2:360 -ovc lavc -o o.avi", "2", "2"},
        {15, 1280, 720, "c.mp4 -oac mp3lame -vf crop=640:240,scale=0:0 -ovc lavc -o o.avi",
         "2", "1"},                          // cropped smaller, then kept
        {15, 640, 480, "c.mp4 -oac mp3lame -vf scale=320:240,expand=640:360 -ovc lavc -o o.avi",
         "2", "2"},                          // borders make it larger
        {15, 1920, 1080, "c.mp4 -oac mp3lame -vf scale=640:360 -ovc xvid -o o.avi", "5",
         "1"},                               // XviD keeps its one thread
        {15, 0, 0, vga, nullptr, "2"},       // a source of unknown size; the scale tells the rest
        {15, 1920, 1080, "c.mp4 -oac copy -ovc copy -o o.avi", nullptr, nullptr}, // no filter
        {15, 1920, 1080, "c.mp4 -nosound -vf cropdetect -ovc lavc", "5", nullptr}, // analysis
    };
    for (const Case& c : cases) {
        // Built afresh for each row, so that no size carries over to the next.
        SourceFacts facts = source();
        facts.streams[0].width = c.width;
        facts.streams[0].height = c.height;
        JobFiles files;
        files.cropReport = "vireo-crop-1.txt";
        const FfmpegCommand command = ffmpegCommand(jobOf(c.line), &facts, files, c.cores);
        // The filter threads belong to the process that filters: the decoder where there are two,
        // otherwise the only one.
        const QByteArray where = command.twoProcesses ? command.twoProcesses->decoder.join(' ')
                                                      : joined(command);
        const QByteArray encoder =
            command.twoProcesses ? command.twoProcesses->encoder.join(' ') : QByteArray();
        SCOPED_TRACE(testing::Message() << c.cores << " cores, " << c.width << "x" << c.height
                                        << ": " << c.line << "\n in: " << where.data()
                                        << "\n and: " << encoder.data());
        if (c.filterThreads) {
            // Pins the place as well as the number: the option comes directly before the input.
            EXPECT_TRUE(where.contains(QByteArray("-filter_threads ") + c.filterThreads +
                                       " -i file:c.mp4"));
        } else {
            EXPECT_FALSE(where.contains("-filter_threads"));
        }
        // A null encoder count does double duty, as the sign that the row expects one process.
        EXPECT_EQ(bool(command.twoProcesses), c.encoderThreads != nullptr);
        if (c.encoderThreads) {
            EXPECT_TRUE(encoder.contains(QByteArray("-map 0:v:0 -threads ") + c.encoderThreads +
                                         " -c:v "));
            EXPECT_FALSE(encoder.contains("-filter_threads"));
        }
    }
}

// On two cores a long one-pass encoding of a steady-rate picture is cut at the key frame next to
// its middle: each half decoded and encoded at once, the sound alone, then joined by a copy.
TEST(FfmpegCommand, TwoHalvesAtOnceWhereTwoCoresShareALongFilm) {
    const char* pda = "c.mp4 -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24 "
                      "-vf scale=320:240 -sws 9 -ovc lavc -lavcopts vcodec=mpeg4:vbitrate=248 "
                      "-ffourcc DX50 -o o.avi";
    SourceFacts facts = source();
    // The ten seconds of the shared source are raised to two minutes, since the split is for long
    // films.
    facts.duration = 120;
    // Close to the middle of 120 s, not on it: the cut follows the key frame and not half the
    // duration.
    facts.middleKeyFrame = 59.2;
    JobFiles files;
    files.halfPictures[0] = "h1.nut";
    files.halfPictures[1] = "h2.nut";
    files.halfSound = "s.nut";
    files.halfList = "l.txt";
    const FfmpegCommand command = ffmpegCommand(jobOf(pda), &facts, files, 2);
    ASSERT_TRUE(command.halves);
    const Halves& halves = *command.halves;
    // At 25 fps a frame lasts 0.04 s, a quarter of that is 0.01 s, and 59.20 + 0.01 = 59.21. The
    // cut thus falls between the frames at 59.20 and 59.24, so that neither half repeats or loses
    // one.
    EXPECT_NEAR(halves.cut, 59.21, 1e-9); // a quarter of a frame after the key frame
    const QByteArray first = halves.pictures[0].decoder.join(' ');
    const QByteArray second = halves.pictures[1].decoder.join(' ');
    // Both options stand before -i and act on the reading: the first half stops at the cut, the
    // second jumps to it. The two figures must be the same, or frames would be doubled or missing
    // at the join.
    EXPECT_TRUE(first.contains("-threads 1 -t 59.210000 -i file:c.mp4 -map 0:0 -vf ")) << first.data();
    EXPECT_TRUE(second.contains("-threads 1 -ss 59.210000 -i file:c.mp4 -map 0:0 -vf ")) << second.data();
    for (int half = 0; half < 2; ++half) {
        const QByteArray decoder = halves.pictures[half].decoder.join(' ');
        const QByteArray encoder = halves.pictures[half].encoder.join(' ');
        EXPECT_TRUE(decoder.contains("zscale=w=320:h=240") && decoder.contains("-an -f nut pipe:1"))
            << decoder.data();
        // Both encoders report progress, and each writes to the file of its own index; a swap
        // would join the film in the wrong order.
        EXPECT_TRUE(encoder.contains("-progress pipe:1") &&
                    encoder.contains("-c:v mpeg4 -b:v 248k") &&
                    encoder.endsWith(QByteArray("-an -f nut -y file:") + files.halfPictures[half]))
            << encoder.data();
    }
    // The sound is encoded in one piece over the whole length, so the MP3 has no seam at the cut.
    const QByteArray sound = halves.sound.join(' ');
    EXPECT_TRUE(sound.contains("-i file:c.mp4 -map 0:1 -vn -c:a libmp3lame -b:a 24k -ac 1") &&
                sound.endsWith("-f nut -y file:s.nut"))
        << sound.data();
    // The delay is 1105 / 22050 = 0.050 s, or 1.25 frames at 25 fps, of which one whole frame of
    // 0.04 s is applied. The list of halves is input 0 and the sound input 1, which the two maps
    // rely on; the offset stands before the list and so moves the picture.
    const QByteArray join = halves.join.join(' ');
    // The picture moved as late as the MP3 encoder's delay (1105 samples at 22050 Hz: a picture
    // at 25 fps), as a whole encoding moves it; the AVI at the picture's rate.
    EXPECT_TRUE(join.contains("-itsoffset 0.040000 -thread_queue_size 4096 -f concat -i file:l.txt "
                              "-thread_queue_size 4096 -i file:s.nut -map 0:v -map 1:a -c copy "
                              "-r 25 -tag:v DX50 -max_muxing_queue_size") &&
                join.endsWith("-f avi -y file:o.avi"))
        << join.data();

    // Without sound, nothing for it; everything else as above.
    const FfmpegCommand silent = ffmpegCommand(
        jobOf("c.mp4 -nosound -vf scale=320:240 -ovc lavc -o o.avi"), &facts, files, 2);
    ASSERT_TRUE(silent.halves);
    // An empty argument list means that there is no process to run for the sound; the join below
    // then has the list of halves as its only input.
    EXPECT_TRUE(silent.halves->sound.isEmpty());
    EXPECT_TRUE(silent.halves->join.join(' ').contains("-f concat -i file:l.txt -map 0:v -c copy -r 25"));

    // Each row breaks a condition of the split above, with all the file names still given, so a
    // refusal comes from the row and not from the files. A key frame time of 0 stands for none
    // found.
    const struct {
        const char* why;
        const char* line;
        int cores;
        double keyFrame, averageFps;
    } whole[] = {
        {"one core", pda, 1, 59.2, 25},
        {"three cores", pda, 3, 59.2, 25},
        {"no key frame found", pda, 2, 0, 25},
        {"a variable rate", pda, 2, 59.2, 24.6},
        {"two passes", "c.mp4 -oac mp3lame -vf scale=320:240 -ovc lavc -lavcopts "
                       "vcodec=mpeg4:vpass=2 -o o.avi", 2, 59.2, 25},
        {"a cut", "c.mp4 -ss 10 -endpos 60 -oac mp3lame -vf scale=320:240 -ovc lavc -o o.avi", 2,
         59.2, 25},
        {"another rate", "c.mp4 -oac mp3lame -vf scale=320:240 -ofps 12.5 -ovc lavc -o o.avi", 2,
         59.2, 25},
        {"subtitles", "c.mp4 -sub s.srt -oac mp3lame -vf scale=320:240 -ovc lavc -o o.avi", 2,
         59.2, 25},
        {"a copy", "c.mp4 -oac copy -ovc copy -o o.avi", 2, 59.2, 25},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.why);
        // A copy, so that one row's rate and key frame do not leak into the next.
        SourceFacts f = facts;
        f.middleKeyFrame = c.keyFrame;
        f.streams[0].averageFps = c.averageFps;
        EXPECT_FALSE(ffmpegCommand(jobOf(c.line), &f, files, c.cores).halves);
    }
    // The same job that was split above: with nowhere to put the halves it is encoded whole.
    EXPECT_FALSE(ffmpegCommand(jobOf(pda), &facts, JobFiles{}, 2).halves) << "no files named";
}

TEST(FfmpegCommand, ADvdTitleOnStandardInputIsChosenByStreamIds) {
    // With no facts about the source, the streams cannot be looked up by position, so the command
    // names them by their ids in the MPEG stream.
    const QByteArray args = joined(commandFor(
        "- -aid 129 -oac mp3lame -ifo /d/VTS_01_0.IFO -sid 1 -demuxer 2 -vf scale=320:240 -ovc "
        "lavc -o o.avi",
        nullptr));
    // These options describe the input and must come before its -i; after it, ffmpeg would take
    // them for the output.
    EXPECT_TRUE(args.contains("-f mpeg -probesize 50M -analyzeduration 60M -ifo_palette "
                              "/d/VTS_01_0.IFO -i pipe:0"))
        << args.data();
    // Subtitle 1 has the stream id 33, that is 32 + 1. The overlay comes before the scaling, so
    // the subtitles shrink along with the picture they were drawn for.
    EXPECT_TRUE(args.contains("-filter_complex [0:v:0][0:i:33]overlay,scale=320:240"));
    // The number of -aid is the stream id itself here, whereas for a file with known facts it
    // counts the audio streams from 1.
    EXPECT_TRUE(args.contains("-map 0:i:129"));
    // Standard input carries the film, so ffmpeg must not be told to leave it alone.
    EXPECT_FALSE(args.contains("-nostdin"));
}

TEST(FfmpegCommand, RefusesWhatThisSourceCannotGive) {
    const SourceFacts facts = source();
    // Without -aid the first audio stream is taken, which is AAC; the next check picks the MP3
    // stream and the same copy is accepted.
    EXPECT_EQ(commandFor("c.mp4 -oac copy -ovc lavc -o o.avi", &facts).error,
              "An AVI file cannot carry AAC sound; it must be encoded to MP3 instead of copied.");
    EXPECT_TRUE(commandFor("c.mp4 -aid 2 -oac copy -ovc lavc -o o.avi", &facts).error.isEmpty());
    // The source has two audio streams, so 3 is the first number beyond them.
    EXPECT_EQ(commandFor("c.mp4 -aid 3 -ovc lavc -o o.avi", &facts).error,
              "The source has no audio stream 3.");
    SourceFacts soundOnly = facts;
    // Removes the video from a copy and leaves both audio streams, so the source is not empty,
    // only without a picture.
    soundOnly.streams.erase(soundOnly.streams.begin());
    EXPECT_EQ(commandFor("c.mp4 -ovc lavc -o o.avi", &soundOnly).error,
              "The source holds no video.");
}

TEST(FfmpegCommand, ExpectsTheSourcesLengthOrTheCutsLength) {
    const SourceFacts facts = source(); // 10 s
    EXPECT_EQ(commandFor("c.mp4 -o o.avi", &facts).expectedSeconds, 10);
    EXPECT_EQ(commandFor("c.mp4 -ss 2 -endpos 3 -o o.avi", &facts).expectedSeconds, 3);
    // Only 10 - 8 = 2 s are left after the start, less than the 5 asked for, so the shorter figure
    // counts.
    EXPECT_EQ(commandFor("c.mp4 -ss 8 -endpos 5 -o o.avi", &facts).expectedSeconds, 2);
    // Zero stands for a length that is not known, as no facts were given.
    EXPECT_EQ(commandFor("- -o o.avi", nullptr).expectedSeconds, 0);
}

TEST(SourceFacts, TheRealRateAndTheShownSize) {
    // A 25p recording in MPEG-TS whose base rate counts fields, turned as a phone records.
    SourceFacts facts = source();
    facts.streams[0].width = 1920;
    facts.streams[0].height = 1080;
    facts.streams[0].baseFps = 50;
    facts.streams[0].rotation = 90;
    // The average wins over the base rate of 50, which would double the frames of this recording.
    EXPECT_EQ(facts.realFps(), 25);
    // A quarter turn swaps the sides: the stored 1920x1080 is shown as 1080x1920.
    EXPECT_EQ(facts.shownWidth(), 1080);
    EXPECT_EQ(facts.shownHeight(), 1920);
    EXPECT_EQ(facts.audioStreams().size(), 2u);
    facts.streams[0].averageFps = 1000; // implausible: the base rate counts
    EXPECT_EQ(facts.realFps(), 50);
    EXPECT_EQ(rateText(25), "25");
    // The rounded decimal is turned into the exact fraction, 30000 / 1001 = 29.97003, so a long
    // film does not drift; a rate such as 12.5 stays a decimal.
    EXPECT_EQ(rateText(29.97), "30000/1001");
    EXPECT_EQ(rateText(23.976), "24000/1001");
    EXPECT_EQ(rateText(12.5), "12.5");
}

TEST(FfmpegProgress, ReadsBlocksSplitAnywhere) {
    const QByteArray text = "frame=12\nfps=0.00\nout_time_us=480000\ntotal_size=4096\n"
                            "progress=continue\nframe=25\nout_time_us=N/A\ntotal_size=9000\n"
                            "progress=end\n";
    FfmpegProgressReader reader;
    std::vector<ProgressReport> reports;
    // Steps of seven bytes cut through keys and numbers alike: the first piece is "frame=1" and
    // the 2 arrives with the next. A reader that took a line before its end would report one frame
    // instead of twelve.
    for (qsizetype i = 0; i < text.size(); i += 7)
        for (const ProgressReport& r : reader.feed(QByteArrayView(text.constData() + i, std::min<qsizetype>(7, text.size() - i))))
            reports.push_back(r);
    // One report for each progress line, which closes a block, and not one for each call of feed.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].frames, 12);
    // The time arrives in microseconds: 480000 / 1000000 = 0.48 s.
    EXPECT_EQ(reports[0].outSeconds, 0.48);
    EXPECT_EQ(reports[0].bytes, 4096);
    EXPECT_FALSE(reports[0].finished);
    EXPECT_EQ(reports[1].frames, 25);
    EXPECT_EQ(reports[1].outSeconds, 0.48) << "N/A keeps the last time";
    EXPECT_TRUE(reports[1].finished);
}

// The cropping dialog reads the 10th to 13th line from the end of "1.txt".
TEST(CropReport, TheLastFindingIsTheTenthLineFromTheEnd) {
    // The second finding has other edges but the same crop figures. Its rows 70 to 505 are 436,
    // while the height stays 432, which shows that the crop text is taken from w, h, x and y and
    // not worked out from the edges.
    const QByteArray report = "frame:0 pts:0 pts_time:0\nlavfi.cropdetect.x1=0\n"
                              "lavfi.cropdetect.x2=719\nlavfi.cropdetect.y1=72\n"
                              "lavfi.cropdetect.y2=503\nlavfi.cropdetect.w=720\n"
                              "lavfi.cropdetect.h=432\nlavfi.cropdetect.x=0\n"
                              "lavfi.cropdetect.y=72\nframe:1 pts:1 pts_time:1\n"
                              "lavfi.cropdetect.x1=0\nlavfi.cropdetect.x2=719\n"
                              "lavfi.cropdetect.y1=70\nlavfi.cropdetect.y2=505\n"
                              "lavfi.cropdetect.w=720\nlavfi.cropdetect.h=432\n"
                              "lavfi.cropdetect.x=0\nlavfi.cropdetect.y=72\n";
    QByteArrayList lines = cropLines(report).split('\n');
    lines.removeLast(); // after the last line's end
    // Two findings and nine closing lines make 11; with fewer, the index size() - 11 below would
    // be negative.
    ASSERT_GE(lines.size(), 11);
    // Nine closing lines follow the last finding, which puts it tenth from the end and the finding
    // before it eleventh.
    EXPECT_EQ(lines[lines.size() - 10],
              "[CROP] Crop area: X: 0..719  Y: 70..505  (-vf crop=720:432:0:72).");
    EXPECT_EQ(lines[lines.size() - 11],
              "[CROP] Crop area: X: 0..719  Y: 72..503  (-vf crop=720:432:0:72).");
    // The closing lines are written even for an empty report.
    EXPECT_EQ(cropLines({}).count('\n'), 9) << "no finding: only the closing lines";
}

TEST(IdentifyLines, InThePlayersLayout) {
    // Of the two audio streams, the first is the one described: 48000 Hz and MP4A for AAC, not the
    // 44100 Hz of the MP3.
    const QByteArray lines = identifyLines("/v/c.mp4", source());
    // The line end belongs to each expected text, so a value with further digits behind it would
    // not match; the order of the lines is left open.
    for (const char* line :
         {"ID_VIDEO_FORMAT=H264\n", "ID_VIDEO_WIDTH=640\n", "ID_VIDEO_HEIGHT=480\n",
          "ID_VIDEO_FPS=25.000\n", "ID_AUDIO_FORMAT=MP4A\n", "ID_AUDIO_RATE=48000\n",
          "ID_LENGTH=10.00\n", "ID_FILENAME=/v/c.mp4\n"})
        EXPECT_TRUE(lines.contains(line)) << line << lines.data();
}
