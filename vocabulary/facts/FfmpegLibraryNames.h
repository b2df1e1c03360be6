#pragma once
// The file names of FFmpeg's libraries for the headers Vireo is built with: a program that loads
// them itself opens the same major versions, whose structures it reads.

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
}

#define VIREO_TEXT(x) #x
#define VIREO_SONAME(library, major) "lib" library ".so." VIREO_TEXT(major)

namespace vireo::ffmpeg {

constexpr const char* kUtil = VIREO_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kCodec = VIREO_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kFormat = VIREO_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kScale = VIREO_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR);

} // namespace vireo::ffmpeg

#undef VIREO_SONAME
#undef VIREO_TEXT
