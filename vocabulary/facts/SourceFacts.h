#pragma once
// What the encoder front needs to know of a source file before it encodes or identifies it. Vireo
// reads it when a task starts and hands it over in the working directory, so that the front need
// not load FFmpeg's libraries (about 140 shared objects) before every encoding.

#include <QByteArray>
#include <QJsonObject>
#include <optional>
#include <vector>

namespace vireo {

struct SourceStream {
    int index = 0;             // in the file, as ffmpeg's -map counts
    QByteArray type;           // "video", "audio", "subtitle", ...
    QByteArray codec;          // FFmpeg's codec name ("h264", "mp3" ...)
    QByteArray tag;            // the container's codec tag as text ("DX50", "[0][0][0][0]" ...)
    int width = 0, height = 0; // as coded
    int rotation = 0;          // degrees the picture is turned when shown: 0, 90, 180, 270
    double averageFps = 0;     // frames over duration; 0 when unknown
    double baseFps = 0;        // the stream's base rate; a field rate for some interlaced streams
    long long bitRate = 0;     // bits per second; 0 when unknown
    long long frameCount = 0;  // as the header promises it; 0 when it says nothing
    double duration = 0;       // seconds the stream lasts, as the file says; 0 when unknown
    int sampleRate = 0, channels = 0;
    bool attachedPicture = false; // cover art, not a video

    bool operator==(const SourceStream&) const = default;
};

struct SourceFacts {
    QByteArray formatName; // "avi", "mov,mp4,m4a,3gp,3g2,mj2", "mpegts" ...
    double duration = 0;   // seconds; 0 when unknown
    long long bitRate = 0;
    std::vector<SourceStream> streams;
    // A key frame of the film's picture near the middle, in seconds from the file's start as
    // ffmpeg's -ss counts them: where the picture can be encoded in two halves at once. 0 when
    // not looked for (a short file, a format whose seeking is not exact) or not found.
    double middleKeyFrame = 0;

    bool operator==(const SourceFacts&) const = default;

    // The film's picture: the first video stream that moves. A cover (flagged as such, or a
    // still image muxed as a video track of its own) is passed over while another video exists.
    const SourceStream* filmVideo() const;
    std::vector<const SourceStream*> audioStreams() const;
    // The rate the picture really has: the average rate (what a variable-rate source shows
    // over its length, and the frame rate of an interlaced stream whose base rate counts
    // fields); the base rate when the average is unknown or implausible.
    double realFps() const;
    // The length the file promises: a header's frame count can say more than the data left
    // in a file cut short, which is all that the reader's duration counts.
    double promisedDuration() const;
    // How long the film's picture lasts, as the file gives it (its track's length, or its frame
    // count at the real rate); 0 when the file does not say.
    double pictureLength() const;
    // The size the picture is shown at, the rotation applied.
    int shownWidth() const;
    int shownHeight() const;
};

// The facts as a JSON object, and back; nothing back from an object that does not hold them.
QJsonObject factsToJson(const SourceFacts& facts);
std::optional<SourceFacts> factsFromJson(const QJsonObject& object);

} // namespace vireo
