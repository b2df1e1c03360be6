/*
 * Builds a plain-text description of a source, one KEY=value line per fact. Stream numbers and the
 * file name come first, then the picture, the first audio stream and the length; a block is left
 * out when the source has no such stream. The helpers turn codec names and container tags into
 * format codes and hold no state beyond their constant tables.
 */
#include "tools/encoder-front/IdentifyLines.h"

#include <QByteArrayList>
#include <QMap>
#include <algorithm>

namespace vireo::front {

namespace {

// The size test comes first, so an empty tag fails. A space fails too: "DIB " is refused and the
// codec name decides instead.
bool printableFourCC(const QByteArray& tag) {
    return tag.size() == 4 && std::all_of(tag.begin(), tag.end(), [](char c) {
               return c > ' ' && c < 127 && c != '[' && c != ']';
           });
}

// The FourCC a player names a video codec by when the container gives none (Matroska, MPEG).
QByteArray videoFourCC(const SourceStream& video) {
    // A usable container tag wins over the table, so an XVID tag on an mpeg4 stream stays XVID
    // rather than becoming FMP4.
    if (printableFourCC(video.tag))
        return video.tag;
    static const QMap<QByteArray, QByteArray> names{
        {"h264", "H264"},       {"hevc", "HEVC"},      {"mpeg4", "FMP4"},
        {"mpeg1video", "0x10000001"}, {"mpeg2video", "0x10000002"},
        {"vp8", "VP80"},        {"vp9", "VP90"},       {"av1", "AV01"},
        {"msmpeg4v3", "DIV3"},  {"wmv1", "WMV1"},      {"wmv2", "WMV2"},
        {"wmv3", "WMV3"},       {"vc1", "WVC1"},       {"mjpeg", "MJPG"},
        {"dvvideo", "dvsd"},    {"theora", "theo"},    {"flv1", "FLV1"},
        {"h263", "H263"},       {"rawvideo", "0x00000000"}};
    // A codec outside the table falls back to its own name in capitals: "prores" gives "PRORES".
    return names.value(video.codec, video.codec.toUpper());
}

// The audio format number (a WAVE format tag) or FourCC.
QByteArray audioFormat(const SourceStream& audio) {
    static const QMap<QByteArray, QByteArray> tags{
        {"mp3", "85"},        {"mp2", "80"},        {"mp1", "80"},     {"ac3", "8192"},
        {"dts", "8193"},      {"pcm_s16le", "1"},   {"pcm_u8", "1"},   {"wmav1", "352"},
        {"wmav2", "353"},     {"aac", "MP4A"},      {"vorbis", "vrbs"}, {"opus", "opus"},
        {"flac", "fLaC"},     {"pcm_dvd", "0x10001"}};
    // The reverse of the video order: the codec decides first, and the container's tag counts only
    // for codecs the table lacks.
    if (tags.contains(audio.codec))
        return tags.value(audio.codec);
    return printableFourCC(audio.tag) ? audio.tag : audio.codec;
}

// Fixed notation, never an exponent: 30000/1001 with three places gives "29.970".
QByteArray decimals(double value, int places) {
    return QByteArray::number(value, 'f', places);
}

} // namespace

QByteArray identifyLines(const QByteArray& path, const SourceFacts& facts) {
    QByteArrayList lines;
    const SourceStream* video = facts.filmVideo();
    const auto audio = facts.audioStreams();
    if (video)
        lines << "ID_VIDEO_ID=0";
    // The numbers are positions among the audio streams, from 0, not the container's stream
    // indexes.
    for (std::size_t i = 0; i < audio.size(); ++i)
        lines << "ID_AUDIO_ID=" + QByteArray::number(qulonglong(i));
    lines << "ID_FILENAME=" + path;
    if (video) {
        // The picture as it is shown: a phone's sideways recording is taller than wide.
        const long long videoBits = video->bitRate;
        lines << "ID_VIDEO_FORMAT=" + videoFourCC(*video)
              << "ID_VIDEO_BITRATE=" + QByteArray::number(videoBits)
              << "ID_VIDEO_WIDTH=" + QByteArray::number(facts.shownWidth())
              << "ID_VIDEO_HEIGHT=" + QByteArray::number(facts.shownHeight())
              << "ID_VIDEO_FPS=" + decimals(facts.realFps(), 3);
    }
    // Only the first audio stream is described, however many were numbered above.
    if (!audio.empty()) {
        const SourceStream& first = *audio.front();
        lines << "ID_AUDIO_FORMAT=" + audioFormat(first)
              << "ID_AUDIO_BITRATE=" + QByteArray::number(first.bitRate)
              << "ID_AUDIO_RATE=" + QByteArray::number(first.sampleRate)
              << "ID_AUDIO_NCH=" + QByteArray::number(first.channels)
              << "ID_AUDIO_CODEC=" + first.codec;
    }
    lines << "ID_LENGTH=" + decimals(facts.duration, 2) << "ID_SEEKABLE=1" << "ID_EXIT=EOF";
    // join() puts line ends only between entries, so the last line gets its own here.
    return lines.join('\n') + '\n';
}

} // namespace vireo::front
