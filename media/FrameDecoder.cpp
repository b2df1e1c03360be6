/*
 * Turns a video file into a series of upright 32-bit pictures, each with its time from the file's
 * start. open() fills State; next() and seek() then share two steps: decodeOne() leaves a decoded
 * picture in State::frame, and convert() copies it out as pixels, stamps it, empties the frame and
 * turns the copy. seek() may decode one picture too many to learn where to stop, and the pending
 * flag keeps that one for the next call.
 */
#include "media/FrameDecoder.h"

#include "media/DisplayRotation.h"
#include "media/MediaDetails.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <cmath>

namespace vireo {

namespace {

// The picture turned counterclockwise by that many quarters, as players show it.
DecodedFrame turned(const DecodedFrame& in, int quarterTurns) {
    if (quarterTurns == 0)
        return in;
    const int w = in.width, h = in.height;
    DecodedFrame out;
    out.seconds = in.seconds;
    out.width = quarterTurns == 2 ? w : h;
    out.height = quarterTurns == 2 ? h : w;
    out.pixels.resize(in.pixels.size());
    const auto* src = reinterpret_cast<const quint32*>(in.pixels.constData());
    auto* dst = reinterpret_cast<quint32*>(out.pixels.data());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const quint32 pixel = src[qsizetype(y) * w + x];
            // For a picture 4 wide and 2 high, one quarter turn gives 2 by 4: the pixel at x 3, y
            // 0 lands in row 4 - 1 - 3 = 0, column 0. After an odd turn the rows are h pixels
            // long, hence the factor h.
            switch (quarterTurns) {
            case 1: // the right edge becomes the top
                dst[qsizetype(w - 1 - x) * h + y] = pixel;
                break;
            case 2:
                dst[qsizetype(h - 1 - y) * w + (w - 1 - x)] = pixel;
                break;
            default: // the left edge becomes the top
                dst[qsizetype(x) * h + (h - 1 - y)] = pixel;
                break;
            }
        }
    }
    return out;
}

} // namespace

struct FrameDecoder::State {
    AVFormatContext* input = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int quarterTurns = 0; // how players turn the pictures of the stream
    double timeBase = 0;
    double startSeconds = 0;
    double lastSeconds = 0;
    bool drained = false;
    bool pending = false; // frame holds a decoded picture not yet handed out

    ~State() { release(); }

    // Also works on a half-opened state, as FFmpeg's free functions accept null. sws_freeContext
    // gets the pointer by value, so scaler is cleared by hand; otherwise the next convert() would
    // use freed memory.
    void release() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&input);
        stream = -1;
        quarterTurns = 0;
        drained = false;
        pending = false;
        lastSeconds = 0;
    }

    // The time of a decoded picture from the start of the file; pictures without a time follow
    // the last one.
    double secondsOf(const AVFrame* f) const {
        const int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return lastSeconds;
        // With a time base of 1/90000 and a start of 1 s, a pts of 135000 gives 1.5 - 1 = 0.5 s;
        // times before the start become 0.
        return std::max(0.0, pts * timeBase - startSeconds);
    }

    // Feeds packets until the decoder yields a picture into frame. False means the end or a
    // decoding error; the caller cannot tell which.
    bool decodeOne() {
        if (pending) {
            pending = false;
            return true;
        }
        for (;;) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got == 0)
                return true;
            if (got != AVERROR(EAGAIN) || drained)
                return false;
            const int read = av_read_frame(input, packet);
            if (read < 0) {
                drained = true;
                // A null packet says that no more follow, so the decoder hands out the pictures it
                // still holds back. A read error ends the input in the same way.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    std::optional<DecodedFrame> convert() {
        if (frame->width <= 0 || frame->height <= 0)
            return std::nullopt;
        // Only the pixel format changes, not the size. The call may free the old scaler and return
        // a new one, when the picture size or format changes midway, so its result must replace
        // the stored pointer.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                      AVPixelFormat(frame->format), frame->width, frame->height,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return std::nullopt;
        DecodedFrame out;
        out.width = frame->width;
        out.height = frame->height;
        out.pixels.resize(qsizetype(frame->width) * frame->height * 4);
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr,
                              nullptr};
        int strides[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        // Read before av_frame_unref, which wipes the timestamp; lastSeconds then serves later
        // pictures that carry none.
        out.seconds = secondsOf(frame);
        lastSeconds = out.seconds;
        av_frame_unref(frame);
        return turned(out, quarterTurns);
    }
};

FrameDecoder::FrameDecoder() : d(std::make_unique<State>()) {}
FrameDecoder::~FrameDecoder() = default;

std::optional<QString> FrameDecoder::open(const QString& path) {
    close();
    const MediaLibrariesSilenced quiet;
    AVDictionary* options = nullptr;
    // Only the file itself, never a protocol named inside the file name.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int opened = avformat_open_input(&d->input, url.constData(), nullptr, &options);
    // Options that were not used remain in the dictionary, so it is freed on both outcomes. A
    // failed open has already freed the input and set it to null.
    av_dict_free(&options);
    if (opened < 0)
        return QStringLiteral("The file cannot be read as a video or a picture.");
    if (avformat_find_stream_info(d->input, nullptr) < 0) {
        close();
        return QStringLiteral("The file cannot be read as a video or a picture.");
    }
    const AVCodec* decoder = nullptr;
    d->stream = av_find_best_stream(d->input, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d->stream < 0 || !decoder) {
        close();
        return QStringLiteral("The file holds no picture that can be decoded.");
    }
    const AVStream* s = d->input->streams[d->stream];
    d->codec = avcodec_alloc_context3(decoder);
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->codec || !d->packet || !d->frame ||
        avcodec_parameters_to_context(d->codec, s->codecpar) < 0 ||
        avcodec_open2(d->codec, decoder, nullptr) < 0) {
        close();
        return QStringLiteral("The file's pictures cannot be decoded.");
    }
    d->quarterTurns = shownQuarterTurns(s);
    d->timeBase = av_q2d(s->time_base);
    d->startSeconds = s->start_time != AV_NOPTS_VALUE ? s->start_time * d->timeBase : 0.0;
    return std::nullopt;
}

void FrameDecoder::close() {
    d->release();
}

// open() releases everything when a later step fails, so a codec that remains means the file is
// ready.
bool FrameDecoder::isOpen() const {
    return d->codec != nullptr;
}

double FrameDecoder::durationSeconds() const {
    if (!isOpen())
        return 0;
    const AVStream* s = d->input->streams[d->stream];
    // The container's length is in microseconds (10040000 gives 10.04 s), the stream's in ticks of
    // its time base.
    if (d->input->duration > 0)
        return d->input->duration / double(AV_TIME_BASE);
    if (s->duration > 0)
        return s->duration * d->timeBase;
    return 0;
}

std::optional<DecodedFrame> FrameDecoder::next() {
    if (!isOpen())
        return std::nullopt;
    const MediaLibrariesSilenced quiet;
    if (!d->decodeOne())
        return std::nullopt;
    return d->convert();
}

std::optional<DecodedFrame> FrameDecoder::seek(double seconds) {
    if (!isOpen())
        return std::nullopt;
    const MediaLibrariesSilenced quiet;
    seconds = std::max(0.0, seconds);
    // For second 2 of a stream that starts at 0.5 s with a time base of 0.001, the target is tick
    // 2500.
    const int64_t target =
        int64_t(std::llround((seconds + d->startSeconds) / (d->timeBase > 0 ? d->timeBase : 1)));
    if (av_seek_frame(d->input, d->stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(d->input, -1, 0, AVSEEK_FLAG_BACKWARD);
    // Drops what the decoder kept from the old position and ends its drained state, so that
    // seeking also works after the last picture was reached.
    avcodec_flush_buffers(d->codec);
    d->drained = false;
    d->pending = false;
    // Decode up to the time; the picture shown then is the last that starts at or before it.
    std::optional<DecodedFrame> shown;
    constexpr double kHalfTick = 0.0005; // a picture at 4.9999 s belongs to second 5
    while (d->decodeOne()) {
        const double at = d->secondsOf(d->frame);
        // The first picture is taken whatever its time, so shown is set before the loop can stop
        // here. With pictures at 0, 1 and 2 s, seeking 1.5 returns the one at 1 and leaves the one
        // at 2 in frame, unconverted.
        if (shown && at > seconds + kHalfTick) {
            d->pending = true; // next() hands out this picture, the one after the shown one
            break;
        }
        shown = d->convert();
        if (!shown)
            return std::nullopt;
    }
    return shown;
}

} // namespace vireo
