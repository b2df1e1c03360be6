#pragma once
// A local media file opened for reading, its streams found; closed when it goes.

extern "C" {
#include <libavformat/avformat.h>
}

#include <QString>
#include <memory>

namespace vireo {

struct CloseMediaFile {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using MediaFilePtr = std::unique_ptr<AVFormatContext, CloseMediaFile>;

// Only the file itself is read, never a network address or a protocol named in the file name.
// Nothing when it cannot be opened or its streams cannot be found.
MediaFilePtr openLocalMediaFile(const QString& path);

} // namespace vireo
