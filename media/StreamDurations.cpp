#include "media/StreamDurations.h"

#include "media/LocalMediaFile.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace vireo {

StreamDurations readStreamDurations(const QString& path, bool scan) {
    StreamDurations result;
    // Going through every packet needs only to know which stream is which; the decoding that
    // finds the streams' details costs as much again on an output of a few minutes.
    const MediaFilePtr input = openLocalMediaFile(path, scan ? StreamSearch::HeaderWhenItSuffices
                                                             : StreamSearch::Decoding);
    if (!input)
        return result;
    AVFormatContext* context = input.get();
    result.readable = true;
    // An AVI hands out each picture and each chunk of sound whole, timed by its header's rates:
    // the parsers would only cut the sound into frames again, for half the time of the scan.
    if (scan && std::strcmp(context->iformat->name, "avi") == 0)
        context->flags |= AVFMT_FLAG_NOPARSE;

    const int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    result.hasVideo = video >= 0;
    result.hasAudio = audio >= 0;
    // The end of each stream: the latest packet end seen, in its time base.
    std::vector<int64_t> start(context->nb_streams, AV_NOPTS_VALUE);
    std::vector<int64_t> end(context->nb_streams, AV_NOPTS_VALUE);
    AVPacket* packet = scan ? av_packet_alloc() : nullptr;
    while (packet && av_read_frame(context, packet) >= 0) {
        const int i = packet->stream_index;
        const int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (i >= 0 && unsigned(i) < context->nb_streams && pts != AV_NOPTS_VALUE) {
            start[i] = start[i] == AV_NOPTS_VALUE ? pts : std::min(start[i], pts);
            end[i] = end[i] == AV_NOPTS_VALUE ? pts + packet->duration
                                              : std::max(end[i], pts + packet->duration);
        }
        if (i == video)
            ++result.videoFrames;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);

    const auto seconds = [&](int i) {
        if (i < 0 || start[i] == AV_NOPTS_VALUE)
            return 0.0;
        return double(end[i] - start[i]) * av_q2d(context->streams[i]->time_base);
    };
    result.video = seconds(video);
    result.audio = seconds(audio);
    result.file = std::max(result.video, result.audio);
    if (!scan && context->duration != AV_NOPTS_VALUE && context->duration > 0)
        result.file = double(context->duration) / AV_TIME_BASE;
    // A header's frame count can promise more than a file cut short still holds.
    if (!scan && video >= 0) {
        const AVStream* stream = context->streams[video];
        const AVRational rate =
            stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (stream->nb_frames > 0 && rate.num > 0 && rate.den > 0)
            result.file = std::max(result.file, double(stream->nb_frames) / av_q2d(rate));
    }
    return result;
}

} // namespace vireo
