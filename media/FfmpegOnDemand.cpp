// FFmpeg's libraries, loaded when Vireo first calls them instead of when a program starts.
//
// Linked, libavformat, libavcodec and what they need are some 140 shared objects, built to be
// bound at load time: 30 to 40 ms before main() of every program that links them, whether it
// reads a file or only shows a window or its version. Here each function Vireo calls is defined
// under its own name and passes the call on to the library's, found once with dlsym in the
// library opened by its file name (the same major version as the headers, whose structures the
// callers read). Opened RTLD_LOCAL, the libraries keep binding to their own functions, and
// dlsym on their handle never finds these.

#include "vocabulary/facts/FfmpegLibraryNames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vireo {

namespace {

[[noreturn]] void cannotLoad(const char* what, const char* why) {
    std::fprintf(stderr,
                 "Vireo cannot load FFmpeg's %s (%s). FFmpeg's libraries of this major version "
                 "must be installed; ./vireo installs them.\n",
                 what, why ? why : "unknown reason");
    std::abort();
}

// Each function is found once, whichever thread asks first; the others wait for it. Opening a
// library already loaded only hands back its handle.
template <typename Function> Function resolved(const char* soname, const char* name) {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        cannotLoad(soname, ::dlerror());
    void* found = ::dlsym(handle, name);
    if (!found)
        cannotLoad(name, ::dlerror());
    return reinterpret_cast<Function>(found);
}

} // namespace

} // namespace vireo

// The definitions take the headers' declarations: a parameter that differs does not compile.
#define VIREO_FORWARD(library, result, name, parameters, arguments)                                \
    extern "C" result name parameters {                                                            \
        static const auto real =                                                                   \
            vireo::resolved<decltype(&name)>(vireo::ffmpeg::k##library, #name);                    \
        return real arguments;                                                                     \
    }

VIREO_FORWARD(Util, unsigned, avutil_version, (void), ())
VIREO_FORWARD(Util, void, av_dict_free, (AVDictionary * *m), (m))
VIREO_FORWARD(Util, AVDictionaryEntry*, av_dict_get,
              (const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags),
              (m, key, prev, flags))
VIREO_FORWARD(Util, int, av_dict_set,
              (AVDictionary * *pm, const char* key, const char* value, int flags),
              (pm, key, value, flags))
VIREO_FORWARD(Util, double, av_display_rotation_get, (const int32_t matrix[9]), (matrix))
VIREO_FORWARD(Util, char*, av_fourcc_make_string, (char* buf, uint32_t fourcc), (buf, fourcc))
VIREO_FORWARD(Util, AVFrame*, av_frame_alloc, (void), ())
VIREO_FORWARD(Util, void, av_frame_free, (AVFrame * *frame), (frame))
VIREO_FORWARD(Util, void, av_frame_unref, (AVFrame * frame), (frame))
VIREO_FORWARD(Util, int, av_get_bits_per_pixel, (const AVPixFmtDescriptor* pixdesc), (pixdesc))
VIREO_FORWARD(Util, const char*, av_get_media_type_string, (enum AVMediaType media_type),
              (media_type))
VIREO_FORWARD(Util, int, av_log_get_level, (void), ())
VIREO_FORWARD(Util, void, av_log_set_level, (int level), (level))
VIREO_FORWARD(Util, const AVPixFmtDescriptor*, av_pix_fmt_desc_get, (enum AVPixelFormat pix_fmt),
              (pix_fmt))
VIREO_FORWARD(Util, int, av_reduce,
              (int* dst_num, int* dst_den, int64_t num, int64_t den, int64_t max),
              (dst_num, dst_den, num, den, max))

VIREO_FORWARD(Codec, unsigned, avcodec_version, (void), ())
VIREO_FORWARD(Codec, int, av_codec_is_decoder, (const AVCodec* codec), (codec))
VIREO_FORWARD(Codec, const AVCodec*, av_codec_iterate, (void** opaque), (opaque))
VIREO_FORWARD(Codec, AVPacket*, av_packet_alloc, (void), ())
VIREO_FORWARD(Codec, void, av_packet_free, (AVPacket * *pkt), (pkt))
VIREO_FORWARD(Codec, void, av_packet_unref, (AVPacket * pkt), (pkt))
VIREO_FORWARD(Codec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
VIREO_FORWARD(Codec, const AVCodecDescriptor*, avcodec_descriptor_get, (enum AVCodecID id), (id))
VIREO_FORWARD(Codec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
VIREO_FORWARD(Codec, void, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
VIREO_FORWARD(Codec, void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
VIREO_FORWARD(Codec, const char*, avcodec_get_name, (enum AVCodecID id), (id))
VIREO_FORWARD(Codec, int, avcodec_open2,
              (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),
              (avctx, codec, options))
VIREO_FORWARD(Codec, int, avcodec_parameters_to_context,
              (AVCodecContext * codec, const AVCodecParameters* par), (codec, par))
VIREO_FORWARD(Codec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame),
              (avctx, frame))
VIREO_FORWARD(Codec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt),
              (avctx, avpkt))

VIREO_FORWARD(Format, unsigned, avformat_version, (void), ())
VIREO_FORWARD(Format, unsigned int, av_codec_get_tag,
              (const struct AVCodecTag* const* tags, enum AVCodecID id), (tags, id))
VIREO_FORWARD(Format, int, av_find_best_stream,
              (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb,
               int related_stream, const AVCodec** decoder_ret, int flags),
              (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
VIREO_FORWARD(Format, AVRational, av_guess_sample_aspect_ratio,
              (AVFormatContext * format, AVStream* stream, AVFrame* frame), (format, stream, frame))
VIREO_FORWARD(Format, int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
VIREO_FORWARD(Format, int, av_seek_frame,
              (AVFormatContext * s, int stream_index, int64_t timestamp, int flags),
              (s, stream_index, timestamp, flags))
VIREO_FORWARD(Format, uint8_t*, av_stream_get_side_data,
              (const AVStream* stream, enum AVPacketSideDataType type, size_t* size),
              (stream, type, size))
VIREO_FORWARD(Format, AVFormatContext*, avformat_alloc_context, (void), ())
VIREO_FORWARD(Format, void, avformat_close_input, (AVFormatContext * *s), (s))
VIREO_FORWARD(Format, int, avformat_find_stream_info,
              (AVFormatContext * ic, AVDictionary** options), (ic, options))
VIREO_FORWARD(Format, const struct AVCodecTag*, avformat_get_riff_audio_tags, (void), ())
VIREO_FORWARD(Format, const struct AVCodecTag*, avformat_get_riff_video_tags, (void), ())
VIREO_FORWARD(Format, int, avformat_open_input,
              (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt,
               AVDictionary** options),
              (ps, url, fmt, options))

VIREO_FORWARD(Scale, unsigned, swscale_version, (void), ())
VIREO_FORWARD(Scale, void, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
VIREO_FORWARD(Scale, struct SwsContext*, sws_getCachedContext,
              (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat,
               int dstW, int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
               SwsFilter* dstFilter, const double* param),
              (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter,
               param))
VIREO_FORWARD(Scale, int, sws_scale,
              (struct SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[],
               int srcSliceY, int srcSliceH, uint8_t* const dst[], const int dstStride[]),
              (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
