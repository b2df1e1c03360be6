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
    // Where an encoding in halves keeps each half's picture and the sound until they are joined,
    // and the list of the halves the join reads.
    QByteArray halfPictures[2];
    QByteArray halfSound;
    QByteArray halfList;
};

// The same encoding as two ffmpeg processes: the decoder writes the filtered pictures (and the
// decoded sound) to its standard output, which is the encoder's standard input.
struct TwoProcesses {
    QByteArrayList decoder; // without the program
    QByteArrayList encoder;
};

// The same one-pass encoding with the picture cut in two at a key frame near its middle: each
// half decoded and encoded by two processes of its own, both halves at once, the sound by a
// fifth process; then a stream copy joins them into the output. The H.264 decoder's own threads
// wait on each other much of the time; two halves decoded on one thread each keep two cores
// busy with less work.
struct Halves {
    double cut = 0;            // seconds: just after the key frame that ends the first half
    TwoProcesses pictures[2];  // each writing JobFiles::halfPictures
    QByteArrayList sound;      // writing JobFiles::halfSound; empty without sound
    QByteArrayList join;       // reads JobFiles::halfList (and the sound), writes the output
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
    // Set where halves do it faster still; the front then runs these instead.
    std::optional<Halves> halves;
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
