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

// How much is read on opening: the container's header alone when it names the streams' kinds
// (an AVI's does; enough to go through its packets), or the start of every stream decoded
// for their details.
enum class StreamSearch { HeaderWhenItSuffices, Decoding };

// Only the file itself is read, never a network address or a protocol named in the file name.
// Nothing when it cannot be opened or its streams cannot be found.
MediaFilePtr openLocalMediaFile(const QString& path, StreamSearch search = StreamSearch::Decoding);

} // namespace vireo
