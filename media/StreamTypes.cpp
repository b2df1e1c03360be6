/*
 * Turns what FFmpeg reports about a stream into the names, record field and format block that a
 * probe record uses for it. Everything rests on one constant table: streamTypeOf walks it from the
 * top, asks matches about each row and copies the first hit into a StreamType. A row may leave the
 * codec, the tag or the bit depth open, so its position decides as much as its contents. Nothing
 * here changes at run time, so the answer depends on the four arguments alone.
 */
#include "media/StreamTypes.h"

extern "C" {
#include <libavutil/macros.h>
}

#include <algorithm>
#include <iterator>

namespace vireo {

namespace {

// Doubles as FFmpeg's own "no codec" value. A stream that arrives with that value can therefore
// match only the rows that leave the codec open, by its tag or through the catch-all of its kind.
constexpr AVCodecID kAnyCodec = AV_CODEC_ID_NONE;
// Zero cannot serve as the wildcard here, because 0 is a real tag in the table: it marks the
// uncompressed RGB rows.
constexpr quint32 kAnyTag = 0xFFFFFFFF;
// A stream whose depth is unknown (0) matches only rows that leave the depth open. Raw video with
// tag 0 and 0 bits thus passes over every RGB row and ends at the video catch-all, without a
// subtype.
constexpr int kAnyBits = 0;

// Each of these five kinds needs a last row with codec, tag and depth all open. Without it an
// unlisted codec of that kind would lose its major type and come out as "Unknown".
constexpr AVMediaType V = AVMEDIA_TYPE_VIDEO;
constexpr AVMediaType A = AVMEDIA_TYPE_AUDIO;
constexpr AVMediaType S = AVMEDIA_TYPE_SUBTITLE;
constexpr AVMediaType D = AVMEDIA_TYPE_DATA;
constexpr AVMediaType T = AVMEDIA_TYPE_ATTACHMENT;

using F = SubTypeField;
using B = FormatBlock;

// One rule of the table: the first four members are the conditions, the last four the answer given
// when all the conditions hold. The texts are string literals, so rows can hold bare pointers
// without owning anything.
struct Row {
    AVMediaType kind;
    AVCodecID codec;
    quint32 tag;
    int bits;
    const char* majorType;
    const char* subType; // nullptr: not a subtype the record names
    // Set row by row, not derived from the kind: a DVD subpicture is a subtitle stream, yet its
    // subtype goes to the video field. Rows without a subtype use Other, but so do some named
    // ones, such as IEEE_FLOAT.
    SubTypeField field;
    FormatBlock block;
};

// First matching row wins, so exact rows come before the catch-all row of their kind.
// Subtypes named by a FourCC belong to any codec that arrives with that FourCC.
const Row kRows[] = {
    {V, AV_CODEC_ID_MPEG1VIDEO, kAnyTag, kAnyBits, "Video", "MPEG1Payload", F::Video, B::MpegVideo},
    {V, AV_CODEC_ID_MPEG2VIDEO, kAnyTag, kAnyBits, "Video", "MPEG2_VIDEO", F::Video, B::Mpeg2Video},
    {V, AV_CODEC_ID_MSMPEG4V2, kAnyTag, kAnyBits, "Video", "MS-MPEG4", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('D', 'I', 'V', 'X'), kAnyBits, "Video", "DIVX", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('j', 'p', 'e', 'g'), kAnyBits, "Video", "QTJpeg", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('I', 'J', 'P', 'G'), kAnyBits, "Video", "IJPG", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('T', 'V', 'M', 'J'), kAnyBits, "Video", "TVMJ", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_MJPEG, kAnyTag, kAnyBits, "Video", "MJPG", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('M', 'J', 'P', 'G'), kAnyBits, "Video", "MJPG", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('D', 'V', 'S', 'D'), kAnyBits, "Video", "DVSD", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('d', 'v', 'h', 'd'), kAnyBits, "Video", "dvhd", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('d', 'v', 's', 'l'), kAnyBits, "Video", "dvsl", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('D', 'V', 'C', 'S'), kAnyBits, "Video", "DVCS", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('M', 'D', 'V', 'F'), kAnyBits, "Video", "MDVF", F::Video, B::VideoInfo},
    // Standard-definition DV is what FFmpeg reads from raw DV, Matroska and QuickTime alike.
    {V, AV_CODEC_ID_DVVIDEO, kAnyTag, kAnyBits, "Video", "dvsd_", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RPZA, kAnyTag, kAnyBits, "Video", "QTRpza", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_SMC, kAnyTag, kAnyBits, "Video", "QTSmc", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_QTRLE, kAnyTag, kAnyBits, "Video", "QTRle", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_CLJR, kAnyTag, kAnyBits, "Video", "CLJR", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', 'U', 'Y', '2'), kAnyBits, "Video", "YUY2", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', 'U', 'Y', 'V'), kAnyBits, "Video", "YUYV", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('U', 'Y', 'V', 'Y'), kAnyBits, "Video", "UYVY", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', 'V', 'Y', 'U'), kAnyBits, "Video", "YVYU", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', 'V', '1', '2'), kAnyBits, "Video", "YV12", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('I', 'Y', 'U', 'V'), kAnyBits, "Video", "IYUV", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('I', '4', '2', '0'), kAnyBits, "Video", "IYUV", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', '4', '1', 'P'), kAnyBits, "Video", "Y41P", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', '4', '1', '1'), kAnyBits, "Video", "Y411", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', '2', '1', '1'), kAnyBits, "Video", "Y211", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('Y', 'V', 'U', '9'), kAnyBits, "Video", "YVU9", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('C', 'L', 'P', 'L'), kAnyBits, "Video", "CLPL", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('I', 'F', '0', '9'), kAnyBits, "Video", "IF09", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('C', 'P', 'L', 'A'), kAnyBits, "Video", "CPLA", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('W', 'A', 'K', 'E'), kAnyBits, "Video", "WAKE", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('C', 'F', 'C', 'C'), kAnyBits, "Video", "CFCC", F::Video, B::VideoInfo},
    {V, kAnyCodec, MKTAG('P', 'l', 'u', 'm'), kAnyBits, "Video", "Plum", F::Video, B::VideoInfo},
    // Uncompressed RGB has no FourCC: the code is 0 (or 3 with colour masks), the depth tells.
    {V, AV_CODEC_ID_RAWVIDEO, 0, 1, "Video", "RGB1", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 0, 4, "Video", "RGB4", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 0, 8, "Video", "RGB8", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 0, 16, "Video", "RGB555", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 3, 16, "Video", "RGB565", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 0, 24, "Video", "RGB24", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 0, 32, "Video", "RGB32", F::Video, B::VideoInfo},
    {V, AV_CODEC_ID_RAWVIDEO, 3, 32, "Video", "RGB32", F::Video, B::VideoInfo},
    {V, kAnyCodec, kAnyTag, kAnyBits, "Video", nullptr, F::Other, B::VideoInfo},

    // MPEG audio of every layer travels as MPEG-1 audio payload.
    {A, AV_CODEC_ID_MP1, kAnyTag, kAnyBits, "Audio", "MPEG1AudioPayload", F::Audio,
     B::WaveFormatEx},
    {A, AV_CODEC_ID_MP2, kAnyTag, kAnyBits, "Audio", "MPEG1AudioPayload", F::Audio,
     B::WaveFormatEx},
    {A, AV_CODEC_ID_MP3, kAnyTag, kAnyBits, "Audio", "MPEG1AudioPayload", F::Audio,
     B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_U8, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S8, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S16LE, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S16BE, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S24LE, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S24BE, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S32LE, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_S32BE, kAnyTag, kAnyBits, "Audio", "PCM", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_F32LE, kAnyTag, kAnyBits, "Audio", "IEEE_FLOAT", F::Other, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_F64LE, kAnyTag, kAnyBits, "Audio", "IEEE_FLOAT", F::Other, B::WaveFormatEx},
    {A, AV_CODEC_ID_PCM_DVD, kAnyTag, kAnyBits, "Audio", "DVD_LPCM_AUDIO", F::Audio,
     B::WaveFormatEx},
    {A, AV_CODEC_ID_AC3, kAnyTag, kAnyBits, "Audio", "DOLBY_AC3", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_EAC3, kAnyTag, kAnyBits, "Audio", "DOLBY_AC3", F::Audio, B::WaveFormatEx},
    {A, AV_CODEC_ID_DTS, kAnyTag, kAnyBits, "Audio", "DTS", F::Audio, B::WaveFormatEx},
    {A, kAnyCodec, kAnyTag, kAnyBits, "Audio", nullptr, F::Other, B::WaveFormatEx},

    // Subtitles are never counted as audio, so captions cannot be offered as a sound track.
    {S, AV_CODEC_ID_DVD_SUBTITLE, kAnyTag, kAnyBits, "MPEG2_PES", "DVD_SUBPICTURE", F::Video,
     B::Other},
    {S, AV_CODEC_ID_EIA_608, kAnyTag, kAnyBits, "Text", "Line21_BytePair", F::Other, B::Other},
    {S, kAnyCodec, kAnyTag, kAnyBits, "Text", nullptr, F::Other, B::Other},

    {D, kAnyCodec, MKTAG('t', 'm', 'c', 'd'), kAnyBits, "Timecode", nullptr, F::Other, B::None},
    {D, kAnyCodec, kAnyTag, kAnyBits, "Unknown", nullptr, F::Other, B::None},
    {T, kAnyCodec, kAnyTag, kAnyBits, "File", nullptr, F::Other, B::None},
};

// The kind has no wildcard and must be equal; each other condition passes when the row leaves it
// open or holds the same value. Tags compare as whole numbers, so letter case counts: DV video
// tagged 'dvsd' does not meet the 'DVSD' row and is named by its codec row, "dvsd_".
bool matches(const Row& row, AVMediaType kind, AVCodecID codec, quint32 tag, int bits) {
    return row.kind == kind && (row.codec == kAnyCodec || row.codec == codec) &&
           (row.tag == kAnyTag || row.tag == tag) && (row.bits == kAnyBits || row.bits == bits);
}

} // namespace

// Raw video with tag 0 and 16 bits gives RGB555, while tag 3 with the same 16 bits gives RGB565.
// Tag 3 with 24 bits has no row of its own and falls to the video catch-all.
StreamType streamTypeOf(AVMediaType kind, AVCodecID codec, quint32 tag, int bits) {
    // The search stops at the first hit, so moving a row can change results. A Motion JPEG stream
    // tagged 'jpeg' is QTJpeg only because that row stands above the one for the MJPEG codec.
    const auto row = std::find_if(std::begin(kRows), std::end(kRows),
                                  [&](const Row& r) { return matches(r, kind, codec, tag, bits); });
    // Reached only for a kind without rows, such as AVMEDIA_TYPE_UNKNOWN, since the five listed
    // kinds end in a catch-all.
    if (row == std::end(kRows))
        return {QStringLiteral("Unknown"), QString(), SubTypeField::Other, FormatBlock::None};
    // The field and block are filled even when the subtype is empty: an unlisted video codec still
    // gives "Video" with the VideoInfo block, so its picture details can be read.
    return {QString::fromLatin1(row->majorType),
            row->subType ? QString::fromLatin1(row->subType) : QString(), row->field, row->block};
}

} // namespace vireo
