#pragma once
// What the file information window shows of a probed source: its values as shown, and for the
// Archos players a verdict per value (will the player take it?).

#include "media/EnumVid.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vireo {

// The values that carry an indicator, in the order the clean-up goes through them.
enum class InfoValue {
    Compressor,
    FourCC,
    Width,
    Height,
    Duration,
    FrameRate,
    VideoBitrate,
    PixelRate,
    AudioFormat,
    AudioBitrate,
    Channels,
    Streams,
    SamplingRate,
};
inline constexpr int kInfoValueCount = 13;

enum class Verdict { None, Yes, No, Maybe, Failed };

struct Indicator {
    Verdict state = Verdict::None;
    QString hint;
    bool ok = true;
};

// The messages of the window ([Form7] of the language files), with their English defaults.
struct FileInformationTexts {
    QString Lang_OK = QStringLiteral("This parameter seems to be compatible with your");
    QString Lang_KO = QStringLiteral("This parameter is not compatible with your");
    QString Lang_BOF = QStringLiteral("Perhaps will this parameter not be supported by your");
    QString Lang_FAILED = QStringLiteral(
        "Detection of this parameter has failed. It may not be compatible with your");
    QString Lang_VideoCodec = QStringLiteral("This video codec is not supported by your");
    QString Lang_AudioCodec = QStringLiteral("This audio codec is not supported by your");
    QString Lang_VBR = QStringLiteral("Audio variable bitrate is not supported by your");
    QString Lang_FPS = QStringLiteral("This framerate is too high for your");
    QString Lang_Width = QStringLiteral("This video width is too high for your");
    QString Lang_Height = QStringLiteral("This video height is too high for your");
    QString Lang_Bitrate = QStringLiteral("This bitrate is too high for your");
    QString Lang_PPS =
        QStringLiteral("Too much pixel per second (PPS = Width x Height x Framerate) for your");
    QString Lang_DivideBy16 = QStringLiteral("This number is not a multiple of \"16\". The file "
                                             "may not be correctly rendered on your");
    // The interface language's decimal separator for the frame rate shown.
    QChar decimalSeparator = QLatin1Char(',');
};

struct FileInformation {
    QString videoMajorType, audioMajorType;
    // The values with an indicator, as shown.
    std::array<QString, kInfoValueCount> values;
    std::array<Indicator, kInfoValueCount> indicators;
    // A width, height or sampling rate that is no number stops the verdicts; the values stay.
    std::optional<QString> conversionError;

    const QString& value(InfoValue v) const { return values[size_t(v)]; }
    const Indicator& indicator(InfoValue v) const { return indicators[size_t(v)]; }
};

// The fill of the window for a record, the device's catalogue name and its short name.
FileInformation fillFileInformation(const EnumVid& record, const QString& device,
                                    const QString& shortDevice,
                                    const FileInformationTexts& texts = {});

// Seconds as "mm:ss" under an hour, else "hh:mm:ss".
QString durationText(qint64 seconds);

// The system rows and the decoder list: the media libraries' versions, the system's name
// (PRETTY_NAME of /etc/os-release, "Inconnu" without one) and the names of the installed
// decoders.
QString mediaLibrariesVersion();
QString operatingSystemName(const QString& osRelease = QStringLiteral("/etc/os-release"));
QStringList installedDecoders();

} // namespace vireo
