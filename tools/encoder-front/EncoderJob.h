#pragma once
// One encoder command line, read: what Vireo's scripts ask the encoder to do, in terms that do
// not depend on the program that does it.

#include <QByteArray>
#include <optional>
#include <vector>

namespace vireo::front {

enum class VideoCodec { Mpeg4, Xvid, Copy };
enum class AudioCodec { Mp3, Copy, None };

// A picture filter of the command line's -vf list, in the list's order.
struct VideoFilter {
    enum class Kind {
        Deinterlace,       // lavcdeint, pp=fd
        InverseTelecine,   // ivtc
        Crop,              // crop=w:h:x:y (x, y < 0: centred)
        Scale,             // scale=w:h (values below 1: keep the source's)
        Rotate,            // rotate=n: 0 clockwise+flip, 1 clockwise, 2 anticlockwise, 3 anti+flip
        Colour,            // eq2=gamma:contrast:brightness:saturation
        Expand,            // expand=w:h: centred black borders
        CropDetect,        // cropdetect
        FrameStep,         // framestep=n
    };
    Kind kind;
    std::vector<double> values; // the numbers after "=", in order; missing ones are not there
};

struct SubtitleFile {
    QByteArray path;
    QByteArray codePage; // -subcp, -subfont-encoding; "utf8" for -utf8 and -unicode
    QByteArray fontFile; // -font
    std::optional<double> textScale; // -subfont-text-scale; none: the automatic size
    bool flipHebrew = false;
};

struct DvdSubtitles {
    QByteArray ifoPath; // the title's information file, for the palette
    int id = 0;         // -sid: the subpicture stream's number in the title
};

struct EncoderJob {
    QByteArray input;           // a path; "-" is standard input
    QByteArray output;          // -o; empty when the job only analyses (crop detection)
    bool mpegProgramStream = false; // -demuxer 2 (or mpegps): a DVD title on standard input

    VideoCodec video = VideoCodec::Mpeg4;
    int videoKbps = 800;
    int pass = 0;               // 0: one pass; 1 or 2 of two
    bool highQuality = false;   // vhq: rate-distortion macroblock decision
    bool fastFirstPass = false; // turbo
    int bFrames = 0;
    QByteArray fourCC;          // -ffourcc

    AudioCodec audio = AudioCodec::Mp3;
    int audioKbps = 128;
    int channels = 0;   // 0: as the source
    int sampleRate = 0; // 0: as the source
    std::optional<int> audioStream; // -aid: 1-based among a file's audio, or a DVD stream id
    double volumeDb = 0;
    bool normalise = false;
    double stereoWidening = 0; // extrastereo's factor; 0: off

    std::vector<VideoFilter> filters;
    bool sharpScaler = false; // -sws 9: lanczos
    std::optional<double> outputFps;
    std::optional<double> start;  // -ss, seconds
    std::optional<double> length; // -endpos, seconds from the start
    std::optional<long long> frameLimit; // -frames

    std::optional<SubtitleFile> subtitles;
    std::optional<DvdSubtitles> dvdSubtitles;

    bool has(VideoFilter::Kind kind) const {
        for (const VideoFilter& filter : filters)
            if (filter.kind == kind)
                return true;
        return false;
    }
};

} // namespace vireo::front
