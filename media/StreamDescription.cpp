/*
 * Turns codec parameters and stream tags into short display text. The helpers share one
 * convention, an empty string for "not told", which lets the audio line drop a missing word along
 * with its comma. The field order follows it too, and the media probe decodes frames when it gets
 * an empty one.
 */
#include "media/StreamDescription.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QStringList>
#include <array>

namespace vireo {

namespace {

struct CodecName {
    AVCodecID codec;
    const char* name;
};

// The names people know these codecs by; any other codec goes by the libraries' own name.
constexpr std::array kCodecNames{
    CodecName{AV_CODEC_ID_MP3, "MP3"},       CodecName{AV_CODEC_ID_MP2, "MP2"},
    CodecName{AV_CODEC_ID_MP1, "MP1"},       CodecName{AV_CODEC_ID_AAC, "AAC"},
    CodecName{AV_CODEC_ID_AC3, "AC3"},       CodecName{AV_CODEC_ID_EAC3, "E-AC3"},
    CodecName{AV_CODEC_ID_DTS, "DTS"},       CodecName{AV_CODEC_ID_VORBIS, "Vorbis"},
    CodecName{AV_CODEC_ID_OPUS, "Opus"},     CodecName{AV_CODEC_ID_FLAC, "FLAC"},
    CodecName{AV_CODEC_ID_ALAC, "ALAC"},     CodecName{AV_CODEC_ID_WMAV1, "WMA"},
    CodecName{AV_CODEC_ID_WMAV2, "WMA"},     CodecName{AV_CODEC_ID_WMAPRO, "WMA Pro"},
    CodecName{AV_CODEC_ID_AMR_NB, "AMR"},    CodecName{AV_CODEC_ID_AMR_WB, "AMR-WB"},
    CodecName{AV_CODEC_ID_TRUEHD, "TrueHD"}, CodecName{AV_CODEC_ID_PCM_DVD, "LPCM"},
};

// The table is searched first, so DVD sound reads "LPCM" before the "pcm_" test can make it "PCM".
// Names such as "pcm_s16le" all shorten to "PCM", and the rest are put in capitals.
QString codecName(AVCodecID codec) {
    for (const CodecName& known : kCodecNames)
        if (known.codec == codec)
            return QLatin1String(known.name);
    // The library would answer "none" here, which would be shown as a codec called NONE.
    if (codec == AV_CODEC_ID_NONE)
        return {};
    const QString name = QLatin1String(avcodec_get_name(codec));
    if (name.startsWith(u"pcm_"))
        return QStringLiteral("PCM");
    return name.toUpper();
}

// Goes by the count alone, not the speaker layout: any six channels read "5.1", three read "3
// channels", and zero means the count is unknown.
QString channelWords(int channels) {
    switch (channels) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("mono");
    case 2:
        return QStringLiteral("stereo");
    case 6:
        return QStringLiteral("5.1");
    case 8:
        return QStringLiteral("7.1");
    default:
        return QStringLiteral("%1 channels").arg(channels);
    }
}

QString language(const AVDictionary* metadata) {
    // A stream without tags has a null dictionary, in which nothing is found.
    const AVDictionaryEntry* entry = av_dict_get(metadata, "language", nullptr, 0);
    if (!entry)
        return {};
    // "und" is how containers write that they do not know.
    const QString code = QString::fromUtf8(entry->value).trimmed();
    return code == u"und" ? QString() : code;
}

} // namespace

// The number is printed as the caller gives it. For number 1, language "und", AC3 and six
// channels, the language drops out and the line is "Stream 1 - AC3, 5.1".
QString audioStreamLine(int number, const AVCodecParameters* par, const AVDictionary* metadata) {
    QStringList words;
    for (const QString& word :
         {language(metadata), codecName(par->codec_id), channelWords(par->ch_layout.nb_channels)})
        if (!word.isEmpty())
            words << word;
    const QString line = QStringLiteral("Stream %1").arg(number);
    return words.isEmpty() ? line : line + QStringLiteral(" - ") + words.join(QStringLiteral(", "));
}

QString fieldOrderName(AVFieldOrder order) {
    switch (order) {
    case AV_FIELD_PROGRESSIVE:
        return QStringLiteral("progressive");
    case AV_FIELD_TT:
        return QStringLiteral("tff");
    case AV_FIELD_BB:
        return QStringLiteral("bff");
    // In the mixed orders the first letter is the field coded first and the second the field shown
    // first.
    case AV_FIELD_TB:
        return QStringLiteral("tb");
    case AV_FIELD_BT:
        return QStringLiteral("bt");
    case AV_FIELD_UNKNOWN:
        break;
    }
    return {};
}

} // namespace vireo
