/*
 * Turns a player-style argument list into one of three endings: identification lines on standard
 * output, numbered JPEG pictures made by an ffmpeg child, or mpv taking the place of this process.
 * runPlayer parses the arguments once, picks the role and hands the parsed job to identify,
 * writeFrames or play. None of these returns, so control never comes back to the caller, and
 * failures leave through failWith with a sentence on standard error.
 */
#include "tools/encoder-front/PlayerRun.h"

#include "platform/WriteAll.h"

#include "tools/encoder-front/ChildProcess.h"
#include "tools/encoder-front/CommandLine.h"
#include "tools/encoder-front/FfmpegCommand.h"
#include "tools/encoder-front/IdentifyLines.h"
#include "tools/encoder-front/SourceFacts.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace vireo::front {

namespace {

constexpr char kEngine[] = "/usr/bin/ffmpeg";
constexpr char kViewer[] = "/usr/bin/mpv";

[[noreturn]] void failWith(const QString& sentence, int status = 1) {
    std::fprintf(stderr, "%s\n", sentence.toLocal8Bit().constData());
    // _exit does not flush stdio buffers, so text still held for standard output has to go out
    // here or be lost.
    std::fflush(stdout);
    ::_exit(status);
}

// The value after the first occurrence of option, or nothing.
QByteArray valueOf(const QByteArrayList& args, const char* option) {
    // The whole argument has to match. An option that stands last has no value and gives an empty
    // array, just as a missing one does.
    const qsizetype at = args.indexOf(QByteArray(option));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QByteArray();
}

[[noreturn]] void identify(const EncoderJob& job) {
    const ProbedSource probed = probeSource(job.input);
    if (!probed.facts)
        failWith(probed.error);
    const QByteArray lines = identifyLines(job.input, *probed.facts);
    // Written straight to the descriptor, past stdio, so the _exit that follows cannot lose any of
    // it.
    writeAll(STDOUT_FILENO, lines.constData(), std::size_t(lines.size()));
    ::_exit(0);
}

// Pictures of every n-th frame, numbered from 1 in the current directory.
[[noreturn]] void writeFrames(const EncoderJob& job) {
    QByteArrayList filters;
    // Stays 1 without a frame step. The picture limit below divides by it and rounds up: 10 frames
    // with step 3 give (10 + 2) / 3 = 4 pictures.
    long long step = 1;
    for (const VideoFilter& filter : job.filters) {
        if (filter.kind == VideoFilter::Kind::FrameStep) {
            step = std::llround(filter.values[0]);
            filters << "framestep=" + QByteArray::number(step);
        } else if (filter.kind == VideoFilter::Kind::Rotate) {
            // Keeping the low two bits holds the direction within 0 to 3; a value of 5 becomes 1.
            filters << "transpose=dir=" + QByteArray::number(int(filter.values[0]) & 3);
        }
    }
    // The "file:" prefix makes ffmpeg take the name as a plain path, even when it contains a colon
    // or begins with a dash.
    QByteArrayList args{"-hide_banner", "-nostdin", "-loglevel", "error", "-i",
                        "file:" + job.input, "-an", "-sn"};
    if (!filters.isEmpty())
        args << "-vf" << filters.join(',');
    // The player counts the frames it decodes; every step-th becomes a picture.
    if (job.frameLimit)
        args << "-frames:v" << QByteArray::number((*job.frameLimit + step - 1) / step);
    args << "-q:v" << "3" << "-start_number" << "1" << "-f" << "image2" << "-y" << "%08d.jpg";
    ChildProcess engine;
    if (!engine.start(kEngine, args, ChildProcess::kNoInput))
        failWith(QStringLiteral("Cannot run %1.").arg(QLatin1String(kEngine)), 127);
    char buffer[4096];
    // The output is read only to be dropped: a full pipe would block ffmpeg, and the wait below
    // would then never end.
    while (engine.readOutput(buffer, sizeof buffer) > 0) {
    }
    endLikeChild(engine.wait());
}

// MEncoder's rotate=1 turns clockwise, 2 anticlockwise; mpv counts degrees clockwise.
[[noreturn]] void play(const EncoderJob& job) {
    QByteArrayList args{kViewer, "--force-window=yes", "--keep-open=no"};
    for (const VideoFilter& filter : job.filters)
        if (filter.kind == VideoFilter::Kind::Rotate) {
            // 0 is treated like 1 and 3 like 2, so 6 & 3 = 2 gives 270 degrees.
            const int n = int(filter.values[0]) & 3;
            args << (n == 1 || n == 0 ? "--video-rotate=90" : "--video-rotate=270");
        }
    if (job.audio == AudioCodec::None)
        args << "--no-audio";
    // "--" ends mpv's options, so an input name that begins with a dash is still taken as a file.
    args << "--" << job.input;
    // The pointers refer to the buffers inside args, which must stay unchanged until execv; the
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(kViewer, argv.data());
    // Reached only when execv fails, since on success mpv has replaced this program.
    failWith(QStringLiteral("Cannot play \"%1\": %2 is not installed (%3).")
                 .arg(QString::fromLocal8Bit(job.input), QLatin1String(kViewer),
                      QString::fromLocal8Bit(std::strerror(errno))),
             127);
}

} // namespace

void runPlayer(const QByteArrayList& args) {
    // The identify and picture forms name a null or picture output the encoder does not know.
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.job)
        failWith(parsed.error);
    // Checked before -vo, so -identify wins when both are given.
    if (args.contains("-identify"))
        identify(*parsed.job);
    // A prefix test, so a value with suboptions after "jpeg" matches too. Without -vo the value is
    // empty and the file is played.
    if (valueOf(args, "-vo").startsWith("jpeg"))
        writeFrames(*parsed.job);
    play(*parsed.job);
}

} // namespace vireo::front
