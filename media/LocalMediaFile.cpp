#include "media/LocalMediaFile.h"

#include <QFile>

namespace vireo {

MediaFilePtr openLocalMediaFile(const QString& path) {
    AVFormatContext* context = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr; // the libraries freed the context
    MediaFilePtr input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return input;
}

} // namespace vireo
