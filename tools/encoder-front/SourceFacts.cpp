#include "tools/encoder-front/SourceFacts.h"

#include "tools/encoder-front/ChildProcess.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace vireo::front {

namespace {

constexpr char kProbeProgram[] = "/usr/bin/ffprobe";

// "30000/1001" as a number; 0 for "0/0" and anything unreadable.
double rateOf(const QJsonValue& value) {
    const QStringList parts = value.toString().split(QLatin1Char('/'));
    bool ok = false, okDen = false;
    const double num = parts.value(0).toDouble(&ok);
    const double den = parts.size() == 2 ? parts[1].toDouble(&okDen) : 1.0;
    if (!ok || (parts.size() == 2 && !okDen) || den <= 0 || !std::isfinite(num / den))
        return 0;
    return num / den;
}

// ffprobe gives most numbers as text.
double numberOf(const QJsonValue& value) {
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double n = value.toString().toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}

// The turn a player applies: the display matrix of today's files, the "rotate" tag of older
// ones. ffprobe gives the matrix's angle anticlockwise; the tag counts clockwise.
int rotationOf(const QJsonObject& stream) {
    double degrees = 0;
    bool found = false;
    for (const QJsonValue& data : stream.value(QLatin1String("side_data_list")).toArray()) {
        const QJsonObject item = data.toObject();
        if (item.contains(QLatin1String("rotation"))) {
            degrees = -numberOf(item.value(QLatin1String("rotation")));
            found = true;
        }
    }
    if (!found)
        degrees =
            numberOf(stream.value(QLatin1String("tags")).toObject().value(QLatin1String("rotate")));
    const int quarter = int(std::lround(degrees / 90.0)) % 4;
    return (quarter + 4) % 4 * 90;
}

SourceStream streamOf(const QJsonObject& object) {
    SourceStream stream;
    stream.index = object.value(QLatin1String("index")).toInt();
    stream.type = object.value(QLatin1String("codec_type")).toString().toLatin1();
    stream.codec = object.value(QLatin1String("codec_name")).toString().toLatin1();
    stream.tag = object.value(QLatin1String("codec_tag_string")).toString().toLatin1();
    stream.width = object.value(QLatin1String("width")).toInt();
    stream.height = object.value(QLatin1String("height")).toInt();
    stream.rotation = rotationOf(object);
    stream.averageFps = rateOf(object.value(QLatin1String("avg_frame_rate")));
    stream.baseFps = rateOf(object.value(QLatin1String("r_frame_rate")));
    stream.bitRate = (long long)numberOf(object.value(QLatin1String("bit_rate")));
    stream.frameCount = (long long)numberOf(object.value(QLatin1String("nb_frames")));
    stream.sampleRate = int(numberOf(object.value(QLatin1String("sample_rate"))));
    stream.channels = object.value(QLatin1String("channels")).toInt();
    stream.attachedPicture = object.value(QLatin1String("disposition"))
                                 .toObject()
                                 .value(QLatin1String("attached_pic"))
                                 .toInt() != 0;
    return stream;
}

bool plausibleFps(double fps) {
    return fps >= 1 && fps <= 240;
}

} // namespace

const SourceStream* SourceFacts::firstVideo() const {
    for (const SourceStream& stream : streams)
        if (stream.type == "video" && !stream.attachedPicture)
            return &stream;
    return nullptr;
}

std::vector<const SourceStream*> SourceFacts::audioStreams() const {
    std::vector<const SourceStream*> audio;
    for (const SourceStream& stream : streams)
        if (stream.type == "audio")
            audio.push_back(&stream);
    return audio;
}

double SourceFacts::realFps() const {
    const SourceStream* video = firstVideo();
    if (!video)
        return 0;
    if (plausibleFps(video->averageFps))
        return video->averageFps;
    return plausibleFps(video->baseFps) ? video->baseFps : 0;
}

double SourceFacts::promisedDuration() const {
    const SourceStream* video = firstVideo();
    const double fps = realFps();
    if (!video || fps <= 0 || video->frameCount <= 0)
        return duration;
    return std::max(duration, double(video->frameCount) / fps);
}

int SourceFacts::shownWidth() const {
    const SourceStream* video = firstVideo();
    return !video ? 0 : video->rotation % 180 ? video->height : video->width;
}

int SourceFacts::shownHeight() const {
    const SourceStream* video = firstVideo();
    return !video ? 0 : video->rotation % 180 ? video->width : video->height;
}

std::optional<SourceFacts> sourceFactsFromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonObject format = root.value(QLatin1String("format")).toObject();
    if (format.isEmpty())
        return std::nullopt;
    SourceFacts facts;
    facts.formatName = format.value(QLatin1String("format_name")).toString().toLatin1();
    facts.duration = numberOf(format.value(QLatin1String("duration")));
    facts.bitRate = (long long)numberOf(format.value(QLatin1String("bit_rate")));
    for (const QJsonValue& stream : root.value(QLatin1String("streams")).toArray())
        facts.streams.push_back(streamOf(stream.toObject()));
    return facts;
}

ProbedSource probeSource(const QByteArray& path) {
    // "file:" keeps a name such as "-x.avi" or "http:..." a file name.
    const QByteArrayList args{"-v",           "error", "-show_format", "-show_streams",
                              "-of",          "json",  "-i",           "file:" + path};
    ChildProcess probe;
    if (!probe.start(kProbeProgram, args, ChildProcess::kNoInput))
        return {std::nullopt, QStringLiteral("Cannot run ffprobe.")};
    QByteArray json;
    char buffer[65536];
    for (long count; (count = probe.readOutput(buffer, sizeof buffer)) > 0;)
        json.append(buffer, count);
    const int status = probe.wait();
    auto facts = sourceFactsFromJson(json);
    if (!QFileInfo::exists(QString::fromLocal8Bit(path)))
        return {std::nullopt, QStringLiteral("\"%1\" cannot be found.")
                                  .arg(QString::fromLocal8Bit(path))};
    if (status != 0 || !facts)
        return {std::nullopt, QStringLiteral("Cannot read \"%1\": not a video or sound file "
                                             "FFmpeg knows, or damaged.")
                                  .arg(QString::fromLocal8Bit(path))};
    return {facts, {}};
}

} // namespace vireo::front
