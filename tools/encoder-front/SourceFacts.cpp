#include "tools/encoder-front/SourceFacts.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace vireo::front {

namespace {

// A rate as a number; 0 for "0/0" and anything unusable.
double rateOf(AVRational rate) {
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    const double value = av_q2d(rate);
    return std::isfinite(value) ? value : 0;
}

// The turn a player applies: the display matrix of today's files, the "rotate" tag of older
// ones. The matrix's angle counts anticlockwise; the tag counts clockwise.
int rotationOf(const AVStream* stream) {
    double degrees = 0;
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (matrix && size >= 9 * sizeof(int32_t)) {
        degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    } else if (const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "rotate", nullptr, 0)) {
        bool ok = false;
        degrees = QByteArray(tag->value).toDouble(&ok);
        if (!ok)
            degrees = 0;
    }
    if (!std::isfinite(degrees))
        return 0;
    const int quarter = int(std::lround(degrees / 90.0)) % 4;
    return (quarter + 4) % 4 * 90;
}

QByteArray tagText(uint32_t tag) {
    char text[AV_FOURCC_MAX_STRING_SIZE] = {};
    return QByteArray(av_fourcc_make_string(text, tag));
}

SourceStream streamOf(const AVStream* avStream) {
    const AVCodecParameters* par = avStream->codecpar;
    SourceStream stream;
    stream.index = avStream->index;
    const char* type = av_get_media_type_string(par->codec_type);
    stream.type = type ? type : "unknown";
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(par->codec_id);
    stream.codec = descriptor ? descriptor->name : "unknown";
    stream.tag = tagText(par->codec_tag);
    if (par->codec_type == AVMEDIA_TYPE_VIDEO || par->codec_type == AVMEDIA_TYPE_SUBTITLE) {
        stream.width = par->width;
        stream.height = par->height;
    }
    stream.rotation = rotationOf(avStream);
    stream.averageFps = rateOf(avStream->avg_frame_rate);
    stream.baseFps = rateOf(avStream->r_frame_rate);
    stream.bitRate = std::max<int64_t>(0, par->bit_rate);
    stream.frameCount = std::max<int64_t>(0, avStream->nb_frames);
    if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
        stream.sampleRate = par->sample_rate;
        stream.channels = par->ch_layout.nb_channels;
    }
    stream.attachedPicture = (avStream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    return stream;
}

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

// Opens and reads the start of a file as ffmpeg will when it encodes it; nothing when FFmpeg
// cannot read it.
std::optional<SourceFacts> readFacts(const QByteArray& path) {
    av_log_set_level(AV_LOG_ERROR);
    AVDictionary* options = nullptr;
    // Only files: a name such as "-x.avi" or "http:..." stays a file name.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The programs of a transport stream that ffmpeg itself would find.
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    AVFormatContext* opened = nullptr;
    const QByteArray url = "file:" + path;
    const int status = avformat_open_input(&opened, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        return std::nullopt; // the library freed the context
    const Input input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return std::nullopt;
    SourceFacts facts;
    facts.formatName = input->iformat->name;
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        facts.duration = double(input->duration) / AV_TIME_BASE;
    facts.bitRate = std::max<int64_t>(0, input->bit_rate);
    for (unsigned i = 0; i < input->nb_streams; ++i)
        facts.streams.push_back(streamOf(input->streams[i]));
    return facts;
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

ProbedSource probeSource(const QByteArray& path) {
    if (!QFileInfo::exists(QString::fromLocal8Bit(path)))
        return {std::nullopt, QStringLiteral("\"%1\" cannot be found.")
                                  .arg(QString::fromLocal8Bit(path))};
    std::optional<SourceFacts> facts = readFacts(path);
    if (!facts)
        return {std::nullopt, QStringLiteral("Cannot read \"%1\": not a video or sound file "
                                             "FFmpeg knows, or damaged.")
                                  .arg(QString::fromLocal8Bit(path))};
    return {std::move(facts), {}};
}

} // namespace vireo::front
