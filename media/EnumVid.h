#pragma once
// The probe record: what the media probe, the identify probe and the source analysis found out
// about one source. Numbers that travel as text elsewhere in Vireo are held as text here too.

#include <QString>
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
};

} // namespace vireo
