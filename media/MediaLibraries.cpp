/*
 * Asks the linked FFmpeg libraries about themselves, turning their packed version numbers into
 * dotted text and walking their codec registry for decoder names.
 */
#include "media/MediaLibraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

namespace vireo {

namespace {

QString versionText(const char* name, unsigned version) {
    // The number packs major << 16 | minor << 8 | micro: 0x3B1B64 reads 59.27.100.
    return QStringLiteral("%1 %2.%3.%4")
        .arg(QLatin1String(name))
        .arg(AV_VERSION_MAJOR(version))
        .arg(AV_VERSION_MINOR(version))
        .arg(AV_VERSION_MICRO(version));
}

} // namespace

QString mediaLibraryVersions() {
    return QStringList{versionText("libavformat", avformat_version()),
                       versionText("libavcodec", avcodec_version()),
                       versionText("libavutil", avutil_version()),
                       versionText("libswscale", swscale_version())}
        .join(QStringLiteral(", "));
}

QStringList mediaLibraryDecoders() {
    QStringList names;
    // The iterator's own state: it must start null and be passed back untouched.
    void* it = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&it)) {
        if (!av_codec_is_decoder(codec))
            continue;
        names << QString::fromUtf8(codec->long_name && *codec->long_name ? codec->long_name
                                                                         : codec->name);
    }
    // Several decoders can share one long name; names that differ in case both stay.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

} // namespace vireo
