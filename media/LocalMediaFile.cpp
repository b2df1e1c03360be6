/*
 * Opens a path through libavformat as a "file:" URL with only that protocol allowed, and leaves
 * out the stream search when the caller permits it and the header already tells the kind of each
 * stream.
 */
#include "media/LocalMediaFile.h"

#include <QFile>

namespace vireo {

namespace {

bool everyStreamKindKnown(const AVFormatContext* context) {
    // Some containers create their streams only as packets are read, so an empty list means the
    // header did not suffice.
    if (context->nb_streams == 0)
        return false;
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_UNKNOWN)
            return false;
    return true;
}

} // namespace

MediaFilePtr openLocalMediaFile(const QString& path, StreamSearch search) {
    AVFormatContext* context = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr; // the libraries freed the context
    MediaFilePtr input(context);
    if (search == StreamSearch::HeaderWhenItSuffices && everyStreamKindKnown(context))
        return input;
    if (avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return input;
}

} // namespace vireo
