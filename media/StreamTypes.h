#pragma once
// How a stream that the FFmpeg libraries read is named in a probe record: its major type, its
// subtype with the record field that receives it, and the kind of format block its details come
// from. The names are those of the media framework the record format was made for.

#include <cstdint> // the FFmpeg headers need its constant macros in C++

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/avutil.h>
}

#include <QString>
#include <QtGlobal>

namespace vireo {

enum class SubTypeField { Audio, Video, Other };

enum class FormatBlock {
    None,         // nothing to read
    VideoInfo,    // picture size, bits per pixel and compression code
    WaveFormatEx, // audio format tag, rate, channels, bytes per second, block alignment
    MpegVideo,    // an MPEG-1 picture: the dsMediaMpeg1 fields
    Mpeg2Video,   // an MPEG-2 picture: the dsMediaMpeg2 fields
    Other,        // a block of another kind, present when the stream carries codec data
};

struct StreamType {
    QString majorType;
    QString subType; // empty when the subtype is not one the record names
    SubTypeField subTypeField = SubTypeField::Other;
    FormatBlock block = FormatBlock::None;
};

// tag: the compression code of a video stream, the wave format tag of an audio stream, the
// container's codec tag of any other; bits: the bits per pixel of a video stream.
StreamType streamTypeOf(AVMediaType kind, AVCodecID codec, quint32 tag, int bits);

} // namespace vireo
