/*
 * Opens a media file and collects the codec names of its audio streams, passing over the other
 * kinds.
 */
#include "media/AudioCodecs.h"

#include "media/LocalMediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vireo {

QByteArrayList audioCodecsOf(const QString& path) {
    QByteArrayList codecs;
    const MediaFilePtr input = openLocalMediaFile(path);
    if (!input)
        return codecs;
    // Repeats stay: two AAC streams give "aac" twice, one entry per stream.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            codecs << avcodec_get_name(input->streams[i]->codecpar->codec_id);
    return codecs;
}

} // namespace vireo
