#include "media/MediaDetails.h"

#include "media/DisplayRotation.h"
#include "media/FourCC.h"
#include "media/KnownSource.h"
#include "media/StreamDescription.h"
#include "media/StreamTypes.h"
#include "media/WaveFormatTags.h"
#include "vocabulary/facts/FileIdentity.h"
#include "vocabulary/facts/SourceFactsReader.h"

#include <atomic>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libavutil/rational.h>
}

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace vireo {

namespace {

using Clock = std::chrono::steady_clock;

// A damaged file must not hold the caller: opening and reading the stream details stop here.
constexpr auto kProbeTimeLimit = std::chrono::seconds(5);
constexpr char kProbeSize[] = "5000000";       // bytes read to find the streams
constexpr char kAnalyzeDuration[] = "5000000"; // microseconds of media read for their details

int pastDeadline(void* deadline) {
    return Clock::now() > *static_cast<Clock::time_point*>(deadline);
}

struct CloseInput {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputPtr = std::unique_ptr<AVFormatContext, CloseInput>;

InputPtr openInput(const QString& path, Clock::time_point* deadline) {
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return nullptr;
    context->interrupt_callback = {pastDeadline, deadline};
    AVDictionary* options = nullptr;
    av_dict_set(&options, "probesize", kProbeSize, 0);
    av_dict_set(&options, "analyzeduration", kAnalyzeDuration, 0);
    // Only the file itself, never a network address or a protocol named inside the file name.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int opened = avformat_open_input(&context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr; // the libraries freed the context
    InputPtr input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return input;
}

// Four characters a person can read: a FourCC. MPEG-TS puts its stream type (27 for H.264) where
// other containers put one.
bool isReadableFourCC(quint32 tag) {
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 byte = (tag >> shift) & 0xFF;
        if (byte < 0x20 || byte > 0x7E)
            return false;
    }
    return true;
}

// The compression code of a video stream: the container's codec tag, else the AVI FourCC the
// libraries use for the codec (Matroska, MPEG and raw DV carry none, MPEG-TS a stream type).
// The AVI header's codes below 4 (uncompressed, RLE, bit fields) are kept as they are.
quint32 compressionCode(const AVCodecParameters* par) {
    if (par->codec_tag != 0 && (par->codec_tag < 4 || isReadableFourCC(par->codec_tag)))
        return par->codec_tag;
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    return av_codec_get_tag(tables, par->codec_id);
}

// The wave format tag of an audio stream: AVI and WAV give it; other containers carry their own
// kind of tag (MP4's "mp4a"), so the tag comes from the codec.
quint32 waveFormatTag(const AVCodecParameters* par) {
    if (par->codec_tag != 0 && par->codec_tag <= 0xFFFF)
        return par->codec_tag;
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    return av_codec_get_tag(tables, par->codec_id);
}

int bitsPerPixel(const AVCodecParameters* par) {
    if (par->bits_per_coded_sample > 0)
        return par->bits_per_coded_sample;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(par->format));
    return format ? av_get_bits_per_pixel(format) : 0;
}

double frameRate(const AVStream* stream) {
    for (const AVRational rate : {stream->avg_frame_rate, stream->r_frame_rate})
        if (rate.num > 0 && rate.den > 0)
            return av_q2d(rate);
    return 25.0;
}

// Seconds of the stream, or of the whole file where the container gives no length per stream
// (Matroska); negative when neither is known.
double streamSeconds(const AVFormatContext* context, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE && stream->duration >= 0 && stream->time_base.den > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    if (context->duration != AV_NOPTS_VALUE && context->duration >= 0)
        return double(context->duration) / AV_TIME_BASE;
    return -1.0;
}

// Whole seconds, fraction cut off; a damaged header's absurd length must not overflow.
qint32 wholeSeconds(double seconds) {
    return seconds >= double(INT_MAX) ? INT_MAX : qint32(std::trunc(seconds));
}

bool isAudioGroup(const QString& majorType) {
    return majorType == u"AnalogAudio" || majorType == u"Analogvideo" || majorType == u"Audio" ||
           majorType == u"AUXLine21Data";
}

void setMajorType(EnumVid& record, const QString& majorType) {
    if (isAudioGroup(majorType)) {
        record.dsMediaAudioMajorType = majorType;
        record.dsMediaAudioStreams = QString::number(record.dsMediaAudioStreams.toInt() + 1);
    } else if (majorType == u"Video") {
        record.dsMediaVideoMajorType = majorType;
    } else {
        record.dsMediaOtherMajorType = majorType;
    }
}

void setSubType(EnumVid& record, const StreamType& type) {
    if (type.subType.isEmpty()) {
        record.dsMediaOtherSubType = QStringLiteral("UnKnown ");
        return;
    }
    switch (type.subTypeField) {
    case SubTypeField::Audio:
        record.dsMediaAudioSubType = type.subType;
        break;
    case SubTypeField::Video:
        record.dsMediaVideoSubType = type.subType;
        break;
    case SubTypeField::Other:
        record.dsMediaOtherSubType = type.subType;
        break;
    }
}

void readWaveFormat(EnumVid& record, const AVCodecParameters* par) {
    record.dsMediaAudioFormatTag = waveFormatTagName(waveFormatTag(par));
    record.dsMediaAudioVBR = par->block_align != 1;
    const qint64 bytesPerSecond = par->bit_rate / 8;
    // Division by 999, not 1000: 16000 bytes per second read as 128.
    record.dsMediaAudioBitrate = qint32(qMin<qint64>(bytesPerSecond * 8 / 999, INT_MAX));
    record.dsMediaAudioHertz = QString::number(par->sample_rate);
    record.dsMediaAudioChannels = QString::number(par->ch_layout.nb_channels);
}

void readFormatBlock(EnumVid& record, const StreamType& type, const AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    // A phone held upright is analysed as it is shown.
    const bool turned = shownQuarterTurns(stream) % 2 == 1;
    const QString width = QString::number(turned ? par->height : par->width);
    const QString height = QString::number(turned ? par->width : par->height);
    switch (type.block) {
    case FormatBlock::None:
        break;
    case FormatBlock::VideoInfo:
        record.dsMediaVideoWidth = width;
        record.dsMediaVideoHeight = height;
        record.dsMediaVideoBitPlanes = QString::number(bitsPerPixel(par));
        record.dsMediaVideoFourCC = fourCCText(compressionCode(par)).toLower();
        record.dsMediaVideoComp = EvalFourCC(record.dsMediaVideoFourCC);
        break;
    case FormatBlock::WaveFormatEx:
        readWaveFormat(record, par);
        break;
    case FormatBlock::MpegVideo:
        record.dsMediaMpeg1Width = width;
        record.dsMediaMpeg1Height = height;
        record.dsMediaMpeg1Bits = QString::number(bitsPerPixel(par));
        record.dsMediaMpeg1Comp = fourCCText(compressionCode(par));
        break;
    case FormatBlock::Mpeg2Video:
        record.dsMediaMpeg2Width = width;
        record.dsMediaMpeg2Height = height;
        record.dsMediaMpeg2Bits = QString::number(bitsPerPixel(par));
        record.dsMediaMpeg2Comp = fourCCText(compressionCode(par));
        break;
    case FormatBlock::Other:
        if (par->extradata_size > 0)
            record.dsMediaMpegAudioTag = QStringLiteral("Unknown");
        break;
    }
}

quint32 matchingTag(const AVCodecParameters* par) {
    switch (par->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        return compressionCode(par);
    case AVMEDIA_TYPE_AUDIO:
        return waveFormatTag(par);
    default:
        return par->codec_tag;
    }
}

// The width of one pixel to its height, where it is not square: a PAL DVD's 720x576 is shown
// 4:3 or 16:9 by it.
QString pixelAspect(AVFormatContext* context, AVStream* stream) {
    const AVRational aspect = av_guess_sample_aspect_ratio(context, stream, nullptr);
    if (aspect.num <= 0 || aspect.den <= 0 || aspect.num == aspect.den)
        return {};
    int num = 0, den = 0;
    av_reduce(&num, &den, aspect.num, aspect.den, 1 << 20);
    return QStringLiteral("%1:%2").arg(num).arg(den);
}

void readVideoShape(EnumVid& record, AVFormatContext* context, AVStream* stream) {
    record.FPS = frameRate(stream);
    record.pixelAspect = pixelAspect(context, stream);
    record.fieldOrder = fieldOrderName(stream->codecpar->field_order);
}

struct FreeCodec {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// Some codecs' headers do not say whether the picture is coded in fields (MPEG-4 Part 2 in an
// AVI); their first decoded frame does.
QString decodedFieldOrder(AVFormatContext* context, const AVStream* stream) {
    constexpr int kPacketsRead = 100;
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return {};
    std::unique_ptr<AVCodecContext, FreeCodec> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return {};
    codec->thread_count = 1; // frame threads would hold the first frame back
    std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
    if (!packet || !frame || avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return {};
    for (int read = 0; read < kPacketsRead && av_read_frame(context, packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == stream->index;
        const bool sent = ours && avcodec_send_packet(codec.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (sent && avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            if (!frame->interlaced_frame)
                return QStringLiteral("progressive");
            return frame->top_field_first ? QStringLiteral("tff") : QStringLiteral("bff");
        }
    }
    return {};
}

// The codec's name as the libraries know it; empty for a codec they do not know.
QString codecName(AVCodecID id, bool longName) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    if (!descriptor)
        return {};
    if (longName && descriptor->long_name)
        return QString::fromUtf8(descriptor->long_name);
    return QString::fromUtf8(descriptor->name).toUpper();
}

void readStream(EnumVid& record, AVFormatContext* context, AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
        readVideoShape(record, context, stream);
        record.videoCodecName = codecName(par->codec_id, true);
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
        record.audioCodecName = codecName(par->codec_id, false);
    }
    // Every stream overwrites: the last one that knows its length gives the duration.
    if (const double seconds = streamSeconds(context, stream); seconds >= 0)
        record.dsMediaDuration = wholeSeconds(seconds);
    const StreamType type =
        streamTypeOf(par->codec_type, par->codec_id, matchingTag(par), par->bits_per_coded_sample);
    setMajorType(record, type.majorType);
    if (isAudioGroup(type.majorType))
        record.audioStreamLines << audioStreamLine(record.dsMediaAudioStreams.toInt(), par,
                                                   stream->metadata);
    setSubType(record, type);
    readFormatBlock(record, type, stream);
}

// This probe reads a file's start as FFmpeg does when it encodes it (the same amount of data and
// of media time), except in MPEG program and transport streams, FLV files and subtitle streams,
// where FFmpeg looks further (and into every program of a transport stream): their facts for
// the encoder front are read again as it would read them.
bool foundAsTheEncoderFindsIt(const SourceFacts& facts) {
    for (const char* further : {"mpeg", "mpegts", "flv"})
        if (facts.formatName == further)
            return false;
    for (const SourceStream& stream : facts.streams)
        if (stream.type == "subtitle")
            return false;
    return true;
}

// The last file read and its details, shared by the threads that probe.
QMutex lastProbeMutex;
std::optional<std::pair<FileIdentity, EnumVid>> lastProbe;

} // namespace

EnumVid GetMediaDetails(const QString& path) {
    EnumVid record;
    if (!QFileInfo(path).isFile()) {
        record.dsMediaVideoMajorType = QLatin1String(kFileNotFound);
        return record;
    }
    // A source is read several times on its way into the list (checked, then analysed): the
    // second time, a file that has not changed since gives the same details without decoding.
    const std::optional<FileIdentity> identity = identityOf(path);
    if (identity) {
        const QMutexLocker lock(&lastProbeMutex);
        if (lastProbe && lastProbe->first == *identity)
            return lastProbe->second;
    }
    Clock::time_point deadline = Clock::now() + kProbeTimeLimit;
    const InputPtr input = openInput(path, &deadline);
    if (!input) {
        record.dsMediaVideoMajorType = QLatin1String(kProbeError);
        return record;
    }
    SourceFacts facts = factsOfOpenedFile(linkedDemuxCalls(), input.get());
    const AVStream* video = nullptr;
    const SourceStream* film = facts.filmVideo();
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = input->streams[i];
        // A cover picture is no stream of the film; the old detector never offered one. Nor is
        // a video other than the one the encoder takes: the details describe what is encoded.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            continue;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && film &&
            stream->index != film->index)
            continue;
        readStream(record, input.get(), stream);
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            video = stream;
    }
    if (video && record.fieldOrder.isEmpty())
        record.fieldOrder = decodedFieldOrder(input.get(), video);
    // Kept only when the file is still the one that was opened.
    if (identity && identityOf(path) == identity) {
        if (foundAsTheEncoderFindsIt(facts)) {
            findMiddleKeyFrame(linkedDemuxCalls(), input.get(), facts);
            rememberKnownSource(*identity, facts);
        }
        const QMutexLocker lock(&lastProbeMutex);
        lastProbe.emplace(*identity, record);
    }
    return record;
}

namespace {
std::atomic<bool> s_verbose{false};
} // namespace

void quietMediaLibraries(bool verbose) {
    s_verbose = verbose;
    av_log_set_level(verbose ? AV_LOG_WARNING : AV_LOG_QUIET);
}

MediaLibrariesSilenced::MediaLibrariesSilenced() : m_level(av_log_get_level()) {
    if (!s_verbose)
        av_log_set_level(AV_LOG_QUIET);
}

MediaLibrariesSilenced::~MediaLibrariesSilenced() {
    av_log_set_level(m_level);
}

} // namespace vireo
