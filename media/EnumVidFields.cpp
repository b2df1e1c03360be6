/*
 * Turns a probe record into an ordered list of name and text pairs. Text members are passed on as
 * they are, whole numbers are written in decimal, and the frame rate goes through decimalText. An
 * unset text is therefore an empty value, while an unset number is "0".
 */
#include "media/EnumVidFields.h"

#include <QLocale>

namespace vireo {

namespace {

// Writes the shortest text that reads back as the same double, with a point in any language
// setting. 25 becomes "25.0" and 23.976 stays "23.976".
QString decimalText(double value) {
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    // The "e" marks an exponent, as in "1e+20", and the "n" occurs in "nan" and "inf"; ".0" after
    // any of these would spoil the text.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QLatin1String(".0");
    return text;
}

} // namespace

// The pairs follow the order in which the record declares its members and end with FPS. The
// members declared after it, from pixelAspect on, are not in the list.
QList<std::pair<QString, QString>> enumVidFields(const EnumVid& r) {
    // Takes 64 bits so that the 32-bit members and the file size share one conversion without
    // loss.
    const auto n = [](qint64 v) { return QString::number(v); };
    return {
        {QStringLiteral("dsMediaOtherMajorType"), r.dsMediaOtherMajorType},
        {QStringLiteral("dsMediaOtherSubType"), r.dsMediaOtherSubType},
        {QStringLiteral("dsMediaVideoMajorType"), r.dsMediaVideoMajorType},
        {QStringLiteral("dsMediaVideoSubType"), r.dsMediaVideoSubType},
        {QStringLiteral("dsMediaDuration"), n(r.dsMediaDuration)},
        {QStringLiteral("dsMediaVideoFourCC"), r.dsMediaVideoFourCC},
        {QStringLiteral("dsMediaVideoWidth"), r.dsMediaVideoWidth},
        {QStringLiteral("dsMediaVideoHeight"), r.dsMediaVideoHeight},
        {QStringLiteral("dsMediaVideoBitPlanes"), r.dsMediaVideoBitPlanes},
        {QStringLiteral("dsMediaVideoComp"), r.dsMediaVideoComp},
        {QStringLiteral("dsMediaAudioMajorType"), r.dsMediaAudioMajorType},
        {QStringLiteral("dsMediaAudioSubType"), r.dsMediaAudioSubType},
        {QStringLiteral("dsMediaAudioFormatTag"), r.dsMediaAudioFormatTag},
        {QStringLiteral("dsMediaAudioFormat"), r.dsMediaAudioFormat},
        {QStringLiteral("dsMediaAudioHertz"), r.dsMediaAudioHertz},
        {QStringLiteral("dsMediaAudioBitrate"), n(r.dsMediaAudioBitrate)},
        {QStringLiteral("dsMediaAudioChannels"), r.dsMediaAudioChannels},
        {QStringLiteral("dsMediaMpeg1Width"), r.dsMediaMpeg1Width},
        {QStringLiteral("dsMediaMpeg1Height"), r.dsMediaMpeg1Height},
        {QStringLiteral("dsMediaMpeg1Bits"), r.dsMediaMpeg1Bits},
        {QStringLiteral("dsMediaMpeg1Comp"), r.dsMediaMpeg1Comp},
        {QStringLiteral("dsMediaMpeg2Width"), r.dsMediaMpeg2Width},
        {QStringLiteral("dsMediaMpeg2Height"), r.dsMediaMpeg2Height},
        {QStringLiteral("dsMediaMpeg2Bits"), r.dsMediaMpeg2Bits},
        {QStringLiteral("dsMediaMpeg2Comp"), r.dsMediaMpeg2Comp},
        {QStringLiteral("dsMediaMpegAudioTag"), r.dsMediaMpegAudioTag},
        {QStringLiteral("dsMediaAudioStreams"), r.dsMediaAudioStreams},
        {QStringLiteral("dsMediaFileSize"), n(r.dsMediaFileSize)},
        {QStringLiteral("dsMediaBitrate"), n(r.dsMediaBitrate)},
        {QStringLiteral("dsMediaAudioVBR"),
         r.dsMediaAudioVBR ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("FPS"), decimalText(r.FPS)},
    };
}

} // namespace vireo
