#pragma once
// The FFmpeg functions the source-facts reader calls, as a table: Vireo links them, while the
// encoder front loads the libraries only when it has to read a file itself (see LoadedDemuxCalls
// in the front), so that a front handed its facts starts without them.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace vireo {

struct DemuxCalls {
    decltype(&av_log_set_level) logSetLevel = nullptr;
    decltype(&av_dict_set) dictSet = nullptr;
    decltype(&av_dict_get) dictGet = nullptr;
    decltype(&av_dict_free) dictFree = nullptr;
    decltype(&avformat_alloc_context) allocContext = nullptr;
    decltype(&avformat_open_input) openInput = nullptr;
    decltype(&avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&avformat_close_input) closeInput = nullptr;
    decltype(&av_stream_get_side_data) streamSideData = nullptr;
    decltype(&av_display_rotation_get) displayRotation = nullptr;
    decltype(&av_fourcc_make_string) fourccText = nullptr;
    decltype(&av_get_media_type_string) mediaTypeName = nullptr;
    decltype(&avcodec_descriptor_get) codecDescriptor = nullptr;
    decltype(&av_seek_frame) seekFrame = nullptr;
    decltype(&av_read_frame) readFrame = nullptr;
    decltype(&av_packet_alloc) packetAlloc = nullptr;
    decltype(&av_packet_free) packetFree = nullptr;
    decltype(&av_packet_unref) packetUnref = nullptr;
};

} // namespace vireo
