/*
 * Turns a probe record into the texts shown for it and, when the short device name is "Archos",
 * into verdicts on them. fillFileInformation first formats the fields, then replaces undetected
 * values with "0" or "Unknown", and last runs the checks through Verdicts, which writes into the
 * same result. That order matters: the clean-up marks failed detections first, and no later check
 * can overwrite such a mark. A device that is not in the limits table gets only the codec, audio
 * format and variable bit rate checks.
 */
#include "task/FileInformation.h"

#include "media/MediaLibraries.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace vireo {

namespace {

// Two is a minimum width: 7 gives "07", while 125 stays "125".
QString twoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// QString::number writes a point whatever the locale, so replacing it is enough: 25 with a comma
// gives "25,000".
QString frameRateText(double fps, QChar decimalSeparator) {
    return QString::number(fps, 'f', 3).replace(QLatin1Char('.'), decimalSeparator);
}

// A name from the old tables, or, where they have none for the code, the libraries' name of the
// codec: an H.264 or AAC source must not read as unknown.
QString namedCodec(const QString& fromTable, const QString& unknown, const QString& libraryName) {
    const bool tableKnowsIt = !fromTable.isEmpty() && fromTable != unknown;
    return tableKnowsIt || libraryName.isEmpty() ? fromTable : libraryName;
}

// The values that read as "0" after the clean-up; the others read "Unknown".
bool cleansToZero(InfoValue v) {
    switch (v) {
    case InfoValue::Width:
    case InfoValue::Height:
    case InfoValue::VideoBitrate:
    case InfoValue::PixelRate:
    case InfoValue::AudioBitrate:
    case InfoValue::Channels:
    case InfoValue::Streams:
    case InfoValue::SamplingRate:
        return true;
    default:
        return false;
    }
}

// The limits of the per-device checks.
struct ArchosLimits {
    const char* device;
    double maxFps;
    int maxWidth, maxHeight;
    int maybeWidth, maybeHeight; // up to these a size is "maybe"; 0: no such band
    qint64 bitrateBelow;
    qint64 maxPixelRate;
    int maxAudioBitrate;
    bool divxOnly; // only the DivX FourCCs play
};

// Rows are found by exact device name. Only the Gmini400 row has a "maybe" band: there a width of
// 700 lies above 640 but within 720.
constexpr ArchosLimits kArchosLimits[] = {
    {"Archos AV100/AV300 series", 32, 640, 480, 0, 0, 3600, 5900000, 256, false},
    {"Archos AV400 series", 32, 720, 576, 0, 0, 3600, 10200000, 320, false},
    {"Archos Gmini400", 32, 640, 480, 720, 560, 3600, 7800000, 320, false},
    {"Archos JBMM10/20 series", 25.0, 352, 288, 0, 0, 2400, 2600000, 256, true},
};

// Writes verdicts into the FileInformation it was given. It keeps references to that object, the
// short name and the texts, so all three must outlive it.
class Verdicts {
  public:
    Verdicts(FileInformation& info, const QString& shortDevice, const FileInformationTexts& t)
        : m_info(info), m_short(shortDevice), m_t(t) {}

    Indicator& at(InfoValue v) { return m_info.indicators[size_t(v)]; }

    // Final for this value, since set() leaves a Failed indicator alone. The ok flag is not
    // touched and keeps its default of true, so code testing ok can still call set() on a failed
    // value, without effect.
    void fail(InfoValue v) {
        Indicator& i = at(v);
        i.state = Verdict::Failed;
        i.hint = m_t.Lang_FAILED + QLatin1Char(' ') + m_short;
    }

    // A later call replaces an earlier verdict unless that one is Failed. Yes and No also update
    // ok, but Maybe leaves it as it was, so ok means "not refused so far". An empty message
    // selects the standard text for the state, and the short device name ends every hint.
    void set(InfoValue v, Verdict state, const QString& message = {}) {
        Indicator& i = at(v);
        if (i.state == Verdict::Failed)
            return;
        i.state = state;
        const QString& standard = state == Verdict::Yes  ? m_t.Lang_OK
                                  : state == Verdict::No ? m_t.Lang_KO
                                                         : m_t.Lang_BOF;
        i.hint = (message.isEmpty() ? standard : message) + QLatin1Char(' ') + m_short;
        if (state == Verdict::Yes)
            i.ok = true;
        else if (state == Verdict::No)
            i.ok = false;
    }

    void codec(const QStringList& accepted) {
        // The comparison ignores the case of the source's FourCC, so the accepted lists must be in
        // upper case. One result serves both the FourCC and the compressor indicator.
        const bool plays = accepted.contains(m_info.value(InfoValue::FourCC).toUpper());
        for (InfoValue v : {InfoValue::FourCC, InfoValue::Compressor})
            set(v, plays ? Verdict::Yes : Verdict::No, plays ? QString() : m_t.Lang_VideoCodec);
    }

    // A size: yes up to the limit, maybe up to the band's top when there is one, else no.
    void size(InfoValue v, int value, int limit, int maybeUpTo, const QString& tooHigh) {
        if (value <= limit)
            set(v, Verdict::Yes);
        else if (maybeUpTo > 0 && value <= maybeUpTo)
            set(v, Verdict::Maybe);
        else
            set(v, Verdict::No, tooHigh);
    }

  private:
    FileInformation& m_info;
    const QString& m_short;
    const FileInformationTexts& m_t;
};

// An empty optional keeps text that is no number apart from a real 0.
std::optional<int> number(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QString durationText(qint64 t) {
    // 3599 s gives "59:59" and 3725 s gives "01:02:05".
    if (t < 3600)
        return twoDigits(t / 60) + QLatin1Char(':') + twoDigits(t % 60);
    return twoDigits(t / 3600) + QLatin1Char(':') + twoDigits(t % 3600 / 60) + QLatin1Char(':') +
           twoDigits(t % 60);
}

FileInformation fillFileInformation(const EnumVid& r, const QString& device,
                                    const QString& shortDevice, const FileInformationTexts& t) {
    FileInformation info;
    // Returns a reference into info, so assigning to value(...) changes the result itself.
    auto value = [&info](InfoValue v) -> QString& { return info.values[size_t(v)]; };
    using V = InfoValue;

    info.videoMajorType = r.dsMediaVideoMajorType == QLatin1String(kProbeError)
                              ? QStringLiteral("Video")
                              : r.dsMediaVideoMajorType;
    info.audioMajorType = r.dsMediaAudioMajorType;
    value(V::Duration) = durationText(r.dsMediaDuration);
    value(V::FourCC) = r.dsMediaVideoFourCC;
    value(V::Width) = r.dsMediaVideoWidth;
    value(V::Height) = r.dsMediaVideoHeight;
    value(V::Compressor) =
        namedCodec(r.dsMediaVideoComp, QStringLiteral("Unknown Codec"), r.videoCodecName);
    value(V::Streams) = r.dsMediaAudioStreams;
    value(V::SamplingRate) = r.dsMediaAudioHertz;
    value(V::Channels) = r.dsMediaAudioChannels;
    value(V::AudioFormat) =
        r.dsMediaAudioFormatTag == QLatin1String("MPEGLAYER3")
            ? QStringLiteral("MP3")
            : namedCodec(r.dsMediaAudioFormatTag, QStringLiteral("Unknown"), r.audioCodecName);
    value(V::VideoBitrate) = QString::number(r.dsMediaBitrate);
    value(V::FrameRate) = frameRateText(r.FPS, t.decimalSeparator);
    const auto width = number(r.dsMediaVideoWidth), height = number(r.dsMediaVideoHeight);
    // Computed in double from the first factor on, so that large sizes do not overflow int, then
    // rounded: 720 x 576 at 25 gives 10368000. A width or height that is no number gives "0",
    // which the clean-up treats as undetected.
    value(V::PixelRate) =
        width && height ? QString::number(qint64(std::llround(double(*width) * *height * r.FPS)))
                        : QStringLiteral("0");
    // A bit rate the container does not give (Opus, Vorbis in WebM or Matroska) reads 0: it is
    // left bare, so that the clean-up takes it for what it is, an undetected value, and not for a
    // variable rate the player refuses.
    if (!r.dsMediaAudioFormatTag.isEmpty())
        value(V::AudioBitrate) =
            r.dsMediaAudioBitrate <= 0
                ? QStringLiteral("0")
                : QString::number(r.dsMediaAudioBitrate) +
                      (r.dsMediaAudioVBR ? QStringLiteral(" (VBR)") : QStringLiteral(" (CBR)"));

    const bool archos = shortDevice == QLatin1String("Archos");
    Verdicts verdicts(info, shortDevice, t);
    // Goes through the enum by its number, so kInfoValueCount must match the number of InfoValue
    // entries.
    for (int i = 0; i < kInfoValueCount; ++i) {
        const V v = V(i);
        QString& text = value(v);
        if (text.isEmpty() || text.compare(QLatin1String("UNKNOWN"), Qt::CaseInsensitive) == 0 ||
            text == QLatin1String("0")) {
            text = cleansToZero(v) ? QStringLiteral("0") : QStringLiteral("Unknown");
            if (archos)
                verdicts.fail(v);
        }
    }
    // Done after the clean-up, which looks for "0"; the channel verdict further down compares with
    // these words. Other counts stay as digits.
    if (value(V::Channels) == QLatin1String("1"))
        value(V::Channels) = QStringLiteral("Mono");
    else if (value(V::Channels) == QLatin1String("2"))
        value(V::Channels) = QStringLiteral("Stereo");

    if (!archos)
        return info;

    // This first codec check needs no table row, so it is the one that stands for a device without
    // limits.
    const QStringList mpeg4 = {"DX50", "DIVX", "XVID", "FFMP"};
    verdicts.codec(mpeg4);
    const QString audio = value(V::AudioFormat).toUpper();
    if (audio == QLatin1String("MP3"))
        verdicts.set(V::AudioFormat, Verdict::Yes);
    else if (audio == QLatin1String("ADPCM"))
        verdicts.set(V::AudioFormat, Verdict::Maybe, t.Lang_BOF);
    else
        verdicts.set(V::AudioFormat, Verdict::No, t.Lang_AudioCodec);
    // The No also clears ok, which keeps the range check at the end from replacing this verdict.
    if (r.dsMediaAudioVBR)
        verdicts.set(V::AudioBitrate, Verdict::No, t.Lang_VBR);

    const ArchosLimits* limits = nullptr;
    for (const ArchosLimits& l : kArchosLimits)
        if (device == QLatin1String(l.device))
            limits = &l;
    if (!limits)
        return info;

    // Repeats the codec check with the device's own list: on the JBMM10/20 row an XVID source
    // turns from Yes to No here.
    verdicts.codec(limits->divxOnly ? QStringList{"DX50", "DIVX"} : mpeg4);
    verdicts.set(V::Duration, Verdict::Yes);
    if (r.FPS <= limits->maxFps)
        verdicts.set(V::FrameRate, Verdict::Yes);
    else
        verdicts.set(V::FrameRate, Verdict::No, t.Lang_FPS);

    // An undetected size was cleaned to "0", which converts, so only other text that is no number
    // ends the checks here. Verdicts already given stay.
    const auto w = number(value(V::Width)), h = number(value(V::Height));
    if (!w || !h) {
        info.conversionError = QStringLiteral("'%1' is not a valid integer value.")
                                   .arg(!w ? value(V::Width) : value(V::Height));
        return info;
    }
    verdicts.size(V::Width, *w, limits->maxWidth, limits->maybeWidth, t.Lang_Width);
    verdicts.size(V::Height, *h, limits->maxHeight, limits->maybeHeight, t.Lang_Height);
    // Skips sizes already refused, so that their "too high" hint stays. A size in the "maybe" band
    // still has ok set: 700 leaves a remainder of 12, and its hint becomes the one about multiples
    // of 16.
    for (auto [v, n] : {std::pair{V::Width, *w}, std::pair{V::Height, *h}})
        if (n % 16 != 0 && verdicts.at(v).ok)
            verdicts.set(v, Verdict::Maybe, t.Lang_DivideBy16);

    // The limit itself is already too high here, unlike the other limits, and exceeding it gives
    // only Maybe.
    if (r.dsMediaBitrate < limits->bitrateBelow)
        verdicts.set(V::VideoBitrate, Verdict::Yes);
    else
        verdicts.set(V::VideoBitrate, Verdict::Maybe, t.Lang_Bitrate);
    // 640 x 480 at 25 is 7680000, which passes for the Gmini400 (7800000) but not for the
    // AV100/AV300 series (5900000).
    if (value(V::PixelRate).toLongLong() <= limits->maxPixelRate)
        verdicts.set(V::PixelRate, Verdict::Yes);
    else
        verdicts.set(V::PixelRate, Verdict::No, t.Lang_PPS);
    verdicts.set(V::Streams, value(V::Streams) == QLatin1String("1") ? Verdict::Yes : Verdict::No);

    const auto hertz = number(value(V::SamplingRate));
    if (!hertz) {
        info.conversionError =
            QStringLiteral("'%1' is not a valid integer value.").arg(value(V::SamplingRate));
        return info;
    }
    // Both bounds count as Yes: 44100 passes, 48000 gives Maybe.
    verdicts.set(V::SamplingRate, *hertz > 44100 || *hertz < 11025 ? Verdict::Maybe : Verdict::Yes);
    const QString& channels = value(V::Channels);
    verdicts.set(V::Channels, channels == QLatin1String("Stereo") ? Verdict::Yes
                              : channels == QLatin1String("Mono") ? Verdict::Maybe
                                                                  : Verdict::No);
    // Reached with ok set for a constant rate, where 32 up to the device's limit is Yes and
    // anything outside is Maybe. An undetected rate may get here too, but its Failed state holds.
    if (verdicts.at(V::AudioBitrate).ok) {
        const int kbps = r.dsMediaAudioBitrate;
        verdicts.set(V::AudioBitrate,
                     kbps > limits->maxAudioBitrate || kbps < 32 ? Verdict::Maybe : Verdict::Yes);
    }
    return info;
}

QString mediaLibrariesVersion() {
    return mediaLibraryVersions();
}

QString operatingSystemName(const QString& osRelease) {
    QFile file(osRelease);
    if (file.open(QIODevice::ReadOnly)) {
        // MultilineOption lets ^ and $ match at each line, so the entry is found anywhere in the
        // file.
        static const QRegularExpression pretty(QStringLiteral("^PRETTY_NAME=(.*)$"),
                                               QRegularExpression::MultilineOption);
        const auto m = pretty.match(QString::fromUtf8(file.readAll()));
        if (m.hasMatch()) {
            QString name = m.captured(1).trimmed();
            // Quotes are removed only as a matching pair, and the size test keeps a single quote
            // character from counting as both ends.
            if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') &&
                name.back() == name.front())
                name = name.mid(1, name.size() - 2);
            // An empty name falls through to the same default as an unreadable file or a missing
            // entry.
            if (!name.isEmpty())
                return name;
        }
    }
    return QStringLiteral("Inconnu");
}

QStringList installedDecoders() {
    return mediaLibraryDecoders();
}

} // namespace vireo
