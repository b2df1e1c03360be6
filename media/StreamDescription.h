#pragma once
// The words that tell one stream from another in the stream chooser and in `vireo-cli probe`.

#include <cstdint> // the FFmpeg headers need its constant macros in C++

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavutil/dict.h>
}

#include <QString>

namespace vireo {

// "Stream 2 - fre, MP3, stereo": the stream's number among the audio streams, then whichever of
// its language, codec and channels the file tells; "Stream 2" alone when it tells none.
QString audioStreamLine(int number, const AVCodecParameters* par, const AVDictionary* metadata);

// "progressive", "tff" (top field first), "bff", "tb", "bt"; empty when the file does not say.
QString fieldOrderName(AVFieldOrder order);

} // namespace vireo
