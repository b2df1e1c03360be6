#include "vocabulary/facts/SourceFactsReader.h"

#include "vocabulary/facts/DemuxCalls.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vireo {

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
int rotationOf(const DemuxCalls& ffmpeg, const AVStream* stream) {
    double degrees = 0;
    size_t size = 0;
    const uint8_t* matrix = ffmpeg.streamSideData(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (matrix && size >= 9 * sizeof(int32_t)) {
        degrees = -ffmpeg.displayRotation(reinterpret_cast<const int32_t*>(matrix));
    } else if (const AVDictionaryEntry* tag =
                   ffmpeg.dictGet(stream->metadata, "rotate", nullptr, 0)) {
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

// How long the stream lasts: a Matroska file's "DURATION" tag ("01:02:03.040000000", measured
// by the muxer; the library's own figure for such a stream is only the file's length), else the
// stream's length as its header gives it; 0 when neither says.
double durationOf(const DemuxCalls& ffmpeg, const AVStream* stream) {
    if (const AVDictionaryEntry* tag = ffmpeg.dictGet(stream->metadata, "DURATION", nullptr, 0)) {
        const QList<QByteArray> parts = QByteArray(tag->value).split(':');
        double seconds = parts.size() == 3 ? 0 : -1;
        for (const QByteArray& part : parts) {
            bool ok = false;
            const double value = part.toDouble(&ok);
            seconds = ok && value >= 0 && seconds >= 0 ? seconds * 60 + value : -1;
        }
        if (seconds > 0 && std::isfinite(seconds))
            return seconds;
    }
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return 0;
    const double seconds = double(stream->duration) * rateOf(stream->time_base);
    return std::isfinite(seconds) ? seconds : 0;
}

SourceStream streamOf(const DemuxCalls& ffmpeg, const AVStream* avStream) {
    const AVCodecParameters* par = avStream->codecpar;
    SourceStream stream;
    stream.index = avStream->index;
    const char* type = ffmpeg.mediaTypeName(par->codec_type);
    stream.type = type ? type : "unknown";
    const AVCodecDescriptor* descriptor = ffmpeg.codecDescriptor(par->codec_id);
    stream.codec = descriptor ? descriptor->name : "unknown";
    char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
    stream.tag = QByteArray(ffmpeg.fourccText(tag, par->codec_tag));
    if (par->codec_type == AVMEDIA_TYPE_VIDEO || par->codec_type == AVMEDIA_TYPE_SUBTITLE) {
        stream.width = par->width;
        stream.height = par->height;
    }
    stream.rotation = rotationOf(ffmpeg, avStream);
    stream.averageFps = rateOf(avStream->avg_frame_rate);
    stream.baseFps = rateOf(avStream->r_frame_rate);
    stream.bitRate = std::max<int64_t>(0, par->bit_rate);
    stream.frameCount = std::max<int64_t>(0, avStream->nb_frames);
    stream.duration = durationOf(ffmpeg, avStream);
    if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
        stream.sampleRate = par->sample_rate;
        stream.channels = par->ch_layout.nb_channels;
    }
    stream.attachedPicture = (avStream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    return stream;
}

int pastDeadline(void* deadline) {
    return std::chrono::steady_clock::now() >
           *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}

} // namespace

std::optional<SourceFacts>
readSourceFacts(const DemuxCalls& ffmpeg, const QByteArray& path,
                std::optional<std::chrono::steady_clock::time_point> deadline) {
    ffmpeg.logSetLevel(AV_LOG_ERROR);
    AVDictionary* options = nullptr;
    // Only files: a name such as "-x.avi" or "http:..." stays a file name.
    ffmpeg.dictSet(&options, "protocol_whitelist", "file", 0);
    // The programs of a transport stream that ffmpeg itself would find.
    ffmpeg.dictSet(&options, "scan_all_pmts", "1", 0);
    AVFormatContext* opened = ffmpeg.allocContext();
    if (!opened) {
        ffmpeg.dictFree(&options);
        return std::nullopt;
    }
    if (deadline)
        opened->interrupt_callback = {pastDeadline, &*deadline};
    const QByteArray url = "file:" + path;
    const int status = ffmpeg.openInput(&opened, url.constData(), nullptr, &options);
    ffmpeg.dictFree(&options);
    if (status < 0)
        return std::nullopt; // the library freed the context
    const auto close = [&ffmpeg](AVFormatContext* context) { ffmpeg.closeInput(&context); };
    const std::unique_ptr<AVFormatContext, decltype(close)> input(opened, close);
    if (ffmpeg.findStreamInfo(input.get(), nullptr) < 0)
        return std::nullopt;
    SourceFacts facts = factsOfOpenedFile(ffmpeg, input.get());
    findMiddleKeyFrame(ffmpeg, input.get(), facts);
    return facts;
}

SourceFacts factsOfOpenedFile(const DemuxCalls& ffmpeg, const AVFormatContext* input) {
    SourceFacts facts;
    facts.formatName = input->iformat->name;
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        facts.duration = double(input->duration) / AV_TIME_BASE;
    // A Matroska file's length counts from its clock's zero, not from its first packet: one
    // remuxed from a TV recording with its times kept starts seconds in and lasts that much
    // less, and its whole encoding was taken for one cut short.
    if (facts.formatName.startsWith("matroska") && input->start_time != AV_NOPTS_VALUE &&
        input->start_time > 0)
        facts.duration = std::max(0.0, facts.duration - double(input->start_time) / AV_TIME_BASE);
    facts.bitRate = std::max<int64_t>(0, input->bit_rate);
    for (unsigned i = 0; i < input->nb_streams; ++i)
        facts.streams.push_back(streamOf(ffmpeg, input->streams[i]));
    return facts;
}

namespace {

// Shorter films are encoded whole: two halves cost more processes than they save.
constexpr double kShortestHalvedFilm = 60;
// The key frame must leave each half at least this share of the film.
constexpr double kSmallestHalf = 0.35;
// Packets read past the seek before giving up on a key frame.
constexpr int kMostPacketsRead = 4000;

// Formats whose index gives each key frame's place: MP4 and its kin, Matroska.
bool indexedFormat(const QByteArray& name) {
    return name.startsWith("mov,") || name.startsWith("matroska");
}

} // namespace

void findMiddleKeyFrame(const DemuxCalls& ffmpeg, AVFormatContext* input, SourceFacts& facts) {
    facts.middleKeyFrame = 0;
    const SourceStream* video = facts.filmVideo();
    if (!video || !indexedFormat(facts.formatName) || facts.duration < kShortestHalvedFilm ||
        video->index < 0 || unsigned(video->index) >= input->nb_streams)
        return;
    const AVStream* stream = input->streams[video->index];
    const int64_t start = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    const int64_t middle = start + int64_t(facts.duration / 2 * AV_TIME_BASE);
    if (ffmpeg.seekFrame(input, -1, middle, AVSEEK_FLAG_BACKWARD) < 0)
        return;
    AVPacket* packet = ffmpeg.packetAlloc();
    if (!packet)
        return;
    for (int read = 0; read < kMostPacketsRead && ffmpeg.readFrame(input, packet) >= 0; ++read) {
        const bool key = packet->stream_index == video->index &&
                         (packet->flags & AV_PKT_FLAG_KEY) && packet->pts != AV_NOPTS_VALUE;
        const double seconds = double(packet->pts) * rateOf(stream->time_base) -
                               double(start) / AV_TIME_BASE;
        ffmpeg.packetUnref(packet);
        if (!key)
            continue;
        if (seconds >= facts.duration * kSmallestHalf &&
            seconds <= facts.duration * (1 - kSmallestHalf))
            facts.middleKeyFrame = seconds;
        break;
    }
    ffmpeg.packetFree(&packet);
}

} // namespace vireo
