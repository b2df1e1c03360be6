// ffmpeg's progress output as the encoder front reads it, cut into chunks at arbitrary points
// the way a pipe delivers it: the first byte of each chunk gives the chunk's length.

#include "FuzzInput.h"
#include "tools/encoder-front/FfmpegProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vireo::front::FfmpegProgressReader reader;
    size_t at = 0;
    while (at < size) {
        const size_t chunk = std::min<size_t>(size - at - 1, data[at]);
        (void)reader.feed(QByteArrayView(reinterpret_cast<const char*>(data) + at + 1, qsizetype(chunk)));
        at += 1 + chunk;
    }
    return 0;
}
