/*
 * Answers questions about a source's streams and turns the facts into JSON and back. filmVideo
 * chooses the picture track, and the frame rate, lengths and shown size all rest on that choice,
 * so a change to it moves them all. Without a video track they fall back to 0, or to the
 * container's duration for promisedDuration. Nothing is cached: each call goes through the streams
 * again.
 */
#include "vocabulary/facts/SourceFacts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace vireo {

namespace {

bool plausibleFps(double fps) {
    // A NaN fails both comparisons and so is not plausible either.
    return fps >= 1 && fps <= 240;
}

// Big numbers go as text: a JSON number is a double, which a 64-bit count can outgrow.
QJsonValue bigNumber(long long value) {
    return QString::number(value);
}

long long bigNumberOf(const QJsonValue& value) {
    // toString gives empty text for a value that is not a string, so a missing entry, or one
    // stored as a plain JSON number, reads as 0.
    return value.toString().toLongLong();
}

QJsonObject streamToJson(const SourceStream& s) {
    // The keys must match those in streamFromJson, where a misspelt one would silently read as a
    // default. Latin-1 maps each byte to one character, so byte strings come back unchanged.
    return QJsonObject{{"index", s.index},
                       {"type", QString::fromLatin1(s.type)},
                       {"codec", QString::fromLatin1(s.codec)},
                       {"tag", QString::fromLatin1(s.tag)},
                       {"width", s.width},
                       {"height", s.height},
                       {"rotation", s.rotation},
                       {"averageFps", s.averageFps},
                       {"baseFps", s.baseFps},
                       {"bitRate", bigNumber(s.bitRate)},
                       {"frameCount", bigNumber(s.frameCount)},
                       {"duration", s.duration},
                       {"sampleRate", s.sampleRate},
                       {"channels", s.channels},
                       {"attachedPicture", s.attachedPicture}};
}

SourceStream streamFromJson(const QJsonObject& o) {
    SourceStream s;
    s.index = o.value("index").toInt();
    s.type = o.value("type").toString().toLatin1();
    s.codec = o.value("codec").toString().toLatin1();
    s.tag = o.value("tag").toString().toLatin1();
    s.width = o.value("width").toInt();
    s.height = o.value("height").toInt();
    s.rotation = o.value("rotation").toInt();
    s.averageFps = o.value("averageFps").toDouble();
    s.baseFps = o.value("baseFps").toDouble();
    s.bitRate = bigNumberOf(o.value("bitRate"));
    s.frameCount = bigNumberOf(o.value("frameCount"));
    s.duration = o.value("duration").toDouble();
    s.sampleRate = o.value("sampleRate").toInt();
    s.channels = o.value("channels").toInt();
    s.attachedPicture = o.value("attachedPicture").toBool();
    return s;
}

} // namespace

namespace {

// A cover or a title card stored as a video track: a codec of single pictures, one frame, or
// a track the file says lasts less than a second.
bool isStillPicture(const SourceStream& stream) {
    static const QByteArrayList kStillCodecs = {"png",   "bmp", "tiff", "webp", "gif", "qoi",
                                                "targa", "pam", "ppm",  "pgm",  "pbm"};
    constexpr double kLongestStill = 1.0;
    // A duration of 0 or less is not taken as short, so it does not make a track a still.
    return stream.frameCount == 1 || kStillCodecs.contains(stream.codec) ||
           (stream.duration > 0 && stream.duration < kLongestStill);
}

} // namespace

// The first moving track wins at once; the first still is kept only in case no moving one follows.
// Attached pictures are never chosen. The pointer leads into streams and is valid only while that
// vector is unchanged.
const SourceStream* SourceFacts::filmVideo() const {
    const SourceStream* still = nullptr;
    for (const SourceStream& stream : streams) {
        if (stream.type != "video" || stream.attachedPicture)
            continue;
        if (!isStillPicture(stream))
            return &stream;
        if (!still)
            still = &stream;
    }
    return still;
}

std::vector<const SourceStream*> SourceFacts::audioStreams() const {
    std::vector<const SourceStream*> audio;
    for (const SourceStream& stream : streams)
        if (stream.type == "audio")
            audio.push_back(&stream);
    return audio;
}

double SourceFacts::realFps() const {
    const SourceStream* video = filmVideo();
    if (!video)
        return 0;
    // The average rate goes first: average 0 and base 25 give 25, and 0 means that neither is
    // plausible.
    if (plausibleFps(video->averageFps))
        return video->averageFps;
    return plausibleFps(video->baseFps) ? video->baseFps : 0;
}

namespace {

// The picture's frame count at its real rate; 0 when the header counts no frames.
double countedLength(const SourceFacts& facts) {
    const SourceStream* video = facts.filmVideo();
    const double fps = facts.realFps();
    // 1500 frames at 25 per second give 60 seconds.
    return video && fps > 0 && video->frameCount > 0 ? double(video->frameCount) / fps : 0;
}

} // namespace

double SourceFacts::promisedDuration() const {
    // The longer value wins: a container duration of 40 seconds with 60 seconds of counted frames
    // gives 60.
    return std::max(duration, countedLength(*this));
}

double SourceFacts::pictureLength() const {
    const SourceStream* video = filmVideo();
    // Uses the video track's own duration, so longer sound does not stretch the result.
    return video ? std::max(video->duration, countedLength(*this)) : 0;
}

int SourceFacts::shownWidth() const {
    const SourceStream* video = filmVideo();
    // A quarter turn (90, 270 or -90) leaves a remainder and swaps the sides: 1920x1080 turned by
    // 90 is shown 1080 wide.
    return !video ? 0 : video->rotation % 180 ? video->height : video->width;
}

int SourceFacts::shownHeight() const {
    const SourceStream* video = filmVideo();
    return !video ? 0 : video->rotation % 180 ? video->width : video->height;
}

QJsonObject factsToJson(const SourceFacts& facts) {
    QJsonArray streams;
    for (const SourceStream& stream : facts.streams)
        streams.append(streamToJson(stream));
    return QJsonObject{{"formatName", QString::fromLatin1(facts.formatName)},
                       {"duration", facts.duration},
                       {"bitRate", bigNumber(facts.bitRate)},
                       {"streams", streams},
                       {"middleKeyFrame", facts.middleKeyFrame}};
}

std::optional<SourceFacts> factsFromJson(const QJsonObject& object) {
    // Only these two entries are required; a missing number below reads as 0.
    if (!object.value("formatName").isString() || !object.value("streams").isArray())
        return std::nullopt;
    SourceFacts facts;
    facts.formatName = object.value("formatName").toString().toLatin1();
    facts.duration = object.value("duration").toDouble();
    facts.bitRate = bigNumberOf(object.value("bitRate"));
    facts.middleKeyFrame = object.value("middleKeyFrame").toDouble();
    for (const QJsonValue& stream : object.value("streams").toArray()) {
        // One malformed stream rejects the whole record, so a caller never gets a shortened stream
        // list.
        if (!stream.isObject())
            return std::nullopt;
        facts.streams.push_back(streamFromJson(stream.toObject()));
    }
    return facts;
}

} // namespace vireo
