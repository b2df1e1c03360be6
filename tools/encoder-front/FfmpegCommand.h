#pragma once
// Turns an encoder job into the ffmpeg command line that does it.

#include "tools/encoder-front/EncoderJob.h"
#include "tools/encoder-front/SourceFacts.h"

#include <QByteArrayList>
#include <QString>
#include <optional>

namespace vireo::front {

// Files the front prepares around one ffmpeg run, named by the caller: they live in the
// current (working) directory under plain names, so no user path ever enters a filter graph.
struct JobFiles {
    QByteArray subtitles;   // the subtitle file converted to ASS, empty when none
    QByteArray fontsFolder; // a folder holding the chosen font, empty when none
    QByteArray fontFamily;  // the font's family name, empty when unknown
    QByteArray cropReport;  // where the crop detection writes what it measured
    QByteArray passLog;     // the two-pass statistics' prefix, without "-0.log"
};

// The same encoding as two ffmpeg processes: the decoder writes the filtered pictures (and the
// decoded sound) to its standard output, which is the encoder's standard input.
struct TwoProcesses {
    QByteArrayList decoder; // without the program
    QByteArrayList encoder;
};

struct FfmpegCommand {
    QByteArrayList arguments; // without the program: the encoding as one process
    QString error;            // when the job cannot be done with this source
    double expectedSeconds = 0; // the output's duration; 0 when unknown
    double expectedFrames = 0;  // the pictures it will hold; 0 when unknown
    // What the decoding process of two hands the encoder (raw pictures, 16-bit sound), in
    // bytes; 0 when unknown.
    double decodedBytes = 0;
    // Set where two processes do the job faster than one (the picture decoded, filtered and
    // encoded anew); the front then runs these instead of the arguments.
    std::optional<TwoProcesses> twoProcesses;
};

// facts: the source's, or nothing for standard input. cores: the CPUs the engine may run on
// (0 when unknown), which set the threads of the filters and of a two-process encoder.
FfmpegCommand ffmpegCommand(const EncoderJob& job, const SourceFacts* facts,
                            const JobFiles& files, int cores = 0);

// Converts a subtitle file to ASS, read in its code page; the frame numbers of a MicroDVD file
// count at fps.
QByteArrayList subtitleConversionArguments(const SubtitleFile& subtitles, double fps,
                                           bool microDvd, const QByteArray& assFile);

// A frame rate as ffmpeg reads it back exactly: "25", "30000/1001".
QByteArray rateText(double fps);

} // namespace vireo::front
