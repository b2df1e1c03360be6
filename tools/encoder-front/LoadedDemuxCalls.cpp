/*
 * Fills a table of function pointers from three FFmpeg libraries opened at run time. A Loader
 * opens each library and looks up each name, keeping the first error; load() then returns either
 * the complete table or that error. loadDemuxCalls() keeps the one result for the life of the
 * process.
 */
#include "tools/encoder-front/LoadedDemuxCalls.h"

#include "vocabulary/facts/FfmpegLibraryNames.h"

#include <dlfcn.h>

namespace vireo::front {

namespace {

using ffmpeg::kCodec;
using ffmpeg::kFormat;
using ffmpeg::kUtil;

struct Loader {
    QString error;

    void* open(const char* library) {
        // RTLD_NOW makes unresolved symbols fail here, where they can be reported, rather than at
        // a later call. RTLD_LOCAL keeps the library's symbols from resolving references in
        // libraries loaded afterwards.
        void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
        // Only the first failure is kept; later ones often just follow from it.
        if (!handle && error.isEmpty())
            error = QStringLiteral("Cannot load FFmpeg's %1: %2")
                        .arg(QLatin1String(library), QString::fromLocal8Bit(::dlerror()));
        return handle;
    }

    template <typename Function> void find(void* handle, const char* name, Function& function) {
        // open() has already recorded why this handle is null.
        if (!handle)
            return;
        // The pointer type is deduced from the field passed in. dlsym knows only the name, so a
        // field with the wrong signature would go unnoticed here.
        function = reinterpret_cast<Function>(::dlsym(handle, name));
        if (!function && error.isEmpty())
            error = QStringLiteral("FFmpeg's libraries lack %1").arg(QLatin1String(name));
    }
};

LoadedDemuxCalls load() {
    Loader loader;
    void* util = loader.open(kUtil);
    void* codec = loader.open(kCodec);
    void* format = loader.open(kFormat);
    DemuxCalls calls;
    loader.find(util, "av_log_set_level", calls.logSetLevel);
    loader.find(util, "av_dict_set", calls.dictSet);
    loader.find(util, "av_dict_get", calls.dictGet);
    loader.find(util, "av_dict_free", calls.dictFree);
    loader.find(format, "avformat_alloc_context", calls.allocContext);
    loader.find(format, "avformat_open_input", calls.openInput);
    loader.find(format, "avformat_find_stream_info", calls.findStreamInfo);
    loader.find(format, "avformat_close_input", calls.closeInput);
    loader.find(format, "av_stream_get_side_data", calls.streamSideData);
    loader.find(util, "av_display_rotation_get", calls.displayRotation);
    loader.find(util, "av_fourcc_make_string", calls.fourccText);
    loader.find(util, "av_get_media_type_string", calls.mediaTypeName);
    loader.find(codec, "avcodec_descriptor_get", calls.codecDescriptor);
    loader.find(format, "av_seek_frame", calls.seekFrame);
    loader.find(format, "av_read_frame", calls.readFrame);
    loader.find(codec, "av_packet_alloc", calls.packetAlloc);
    loader.find(codec, "av_packet_free", calls.packetFree);
    loader.find(codec, "av_packet_unref", calls.packetUnref);
    // One missing library or function discards the whole table, so callers need not test single
    // pointers.
    if (!loader.error.isEmpty())
        return {std::nullopt, loader.error};
    return {calls, {}};
}

} // namespace

LoadedDemuxCalls loadDemuxCalls() {
    // Initialised once, even with several threads calling. A failure is kept as well, so later
    // calls do not retry.
    static const LoadedDemuxCalls loaded = load();
    return loaded;
}

} // namespace vireo::front
