#pragma once
// The probe record: what the media probe, the identify probe and the source analysis found out
// about one source. Numbers that travel as text elsewhere in Vireo are held as text here too.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vireo {

// Status markers carried in dsMediaVideoMajorType.
inline constexpr char kFileNotFound[] = "FILE NOT FOUND";
inline constexpr char kProbeError[] = "ERROR";

struct EnumVid {
    QString dsMediaOtherMajorType;
    QString dsMediaOtherSubType;
    QString dsMediaVideoMajorType;
    QString dsMediaVideoSubType;
    qint32 dsMediaDuration = 0;
    QString dsMediaVideoFourCC;
    QString dsMediaVideoWidth;
    QString dsMediaVideoHeight;
    QString dsMediaVideoBitPlanes;
    QString dsMediaVideoComp;
    QString dsMediaAudioMajorType;
    QString dsMediaAudioSubType;
    QString dsMediaAudioFormatTag;
    QString dsMediaAudioFormat;
    QString dsMediaAudioHertz;
    qint32 dsMediaAudioBitrate = 0;
    QString dsMediaAudioChannels;
    QString dsMediaMpeg1Width;
    QString dsMediaMpeg1Height;
    QString dsMediaMpeg1Bits;
    QString dsMediaMpeg1Comp;
    QString dsMediaMpeg2Width;
    QString dsMediaMpeg2Height;
    QString dsMediaMpeg2Bits;
    QString dsMediaMpeg2Comp;
    QString dsMediaMpegAudioTag;
    QString dsMediaAudioStreams = QStringLiteral("0");
    qint64 dsMediaFileSize = 0;
    qint64 dsMediaBitrate = 0;
    bool dsMediaAudioVBR = false;
    double FPS = 0.0;

    // Beyond the record the old detector filled: what keeps a picture's shape, tells an
    // interlaced source and names the audio streams.
    QString pixelAspect;          // width of one pixel to its height, "64:45"; empty: square
    QString fieldOrder;           // "progressive", "tff", "bff", "tb", "bt"; empty: unknown
    QStringList audioStreamLines; // "Stream 1 - eng, AAC, stereo", one per audio stream
    // The libraries' own names of the codecs, for the sources whose codes the compressor table
    // and the format-tag table predate (H.264 in MP4 is "avc1", AAC has no wave format tag).
    QString videoCodecName; // "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10"
    QString audioCodecName; // "AAC", "OPUS", "AC3": upper case, as the identify probe gives them
};

// A field order that stores two fields in each frame.
bool isInterlaced(const EnumVid& record);

// The width of one pixel to its height (pixelAspect as a number); 1 when square or unknown.
double pixelWidthOf(const EnumVid& record);

} // namespace vireo
