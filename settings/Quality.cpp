/*
 * Turns slider positions into bit rates, texts and a size estimate, using two fixed tables and a
 * few linear formulas. An audio quality position picks a row whose two indexes are inputs for
 * sampleRateText and audioBitrateKbps. MAJTaille and MAJBar take all they need in an input struct,
 * so nothing is kept between calls.
 */
#include "settings/Quality.h"

#include <algorithm>
#include <array>

namespace vireo {

namespace {

// Position n must stay at index n - 1, which audioQualityRow counts on. The third column indexes
// kSampleRates and the fourth is the input of audioBitrateKbps: row 1 has 5 for 22050, and 58 for
// 256 - 4 x 58 = 24 kbps.
constexpr std::array<AudioQualityRow, 9> kAudioQuality{{
    {1, "22 KHz - 16 bits - Mono (24 kbps)", 5, 58, "Mono"},
    {2, "32 KHz - 16 bits - Mono (32 kbps)", 3, 56, "Mono"},
    {3, "44 KHz - 16 bits - Mono (48 kbps)", 2, 52, "Mono"},
    {4, "44 KHz - 16 bits - Stereo (64 kbps)", 2, 48, "Stereo"},
    {5, "44 KHz - 16 bits - Stereo (80 kbps)", 2, 44, "Stereo"},
    {6, "44 KHz - 16 bits - Stereo (96 kbps)", 2, 40, "Stereo"},
    {7, "44 KHz - 16 bits - Stereo (128 kbps)", 2, 32, "Stereo"},
    {8, "44 KHz - 16 bits - Stereo (160 kbps)", 2, 24, "Stereo"},
    {9, "44 KHz - 16 bits - Stereo (192 kbps)", 2, 16, "Stereo"},
}};

constexpr std::array<const char*, 8> kSampleRates{"Original", "48000", "44100", "32000",
                                                  "24000",    "22050", "16000", "11025"};

// A percentage for the estimate; widths from 260 to 320 leave it unchanged. The test for 512 must
// precede the one for 320, which would catch those widths too.
int sizeMargin(int outputWidth) {
    if (outputWidth < 260)
        return 96;
    if (outputWidth > 512)
        return 112;
    if (outputWidth > 320)
        return 108;
    return 100;
}

// The cut length is whole seconds; a text that is no number counts as no cut.
std::optional<double> cutSeconds(const QString& cutLength) {
    bool ok = false;
    const double seconds = QString(cutLength).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? std::optional(seconds) : std::nullopt;
}

} // namespace

std::span<const AudioQualityRow> audioQualityTable() {
    return kAudioQuality;
}

const AudioQualityRow& audioQualityRow(int position) {
    return kAudioQuality[std::clamp(position, 1, int(kAudioQuality.size())) - 1];
}

namespace {
constexpr int kKbpsAtPositionZero = 80;
constexpr int kKbpsPerStep = 14;
} // namespace

int videoBitrateKbps(int videoPosition) {
    return videoPosition * kKbpsPerStep + kKbpsAtPositionZero;
}

qint64 videoPositionForKbps(qint64 kbps) {
    // The division truncates towards zero: 261 kbps gives 12, 67 to 79 give 0 and 66 gives -1.
    return (kbps - kKbpsAtPositionZero) / kKbpsPerStep;
}

QString sampleRateText(int sampleRateIndex) {
    return QLatin1String(kSampleRates[std::clamp(sampleRateIndex, 0, 7)]);
}

QString sampleRateUnit(int sampleRateIndex) {
    return sampleRateIndex == 0 ? QString() : QStringLiteral("Hz");
}

int audioBitrateKbps(int bitrateIndex) {
    return 256 - 4 * bitrateIndex;
}

std::optional<double> MAJTaille(const SizeEstimateInput& input) {
    if (input.vidsizeMs < 2)
        return std::nullopt;
    const std::optional<double> cut = cutSeconds(input.cutLength);
    // A cut replaces the source's duration altogether. Ten minutes at position 12, 24 kbps and
    // width 320 are 6000 tenths: video 176 x 6000 / 60000 = 17.6, audio 25 x 6000 / 60000 = 2.5,
    // together 20.1.
    const double tenths = cut ? *cut * 10 : double(input.vidsizeMs) / 100;
    // The estimate counts 8 kbps per quality step, not the 14 the encoder is given.
    const double video = (80 + input.videoPosition * 8) * tenths / 60000;
    const double audio = (1 + input.audioBitrateKbps) * tenths / 60000;
    return (video + audio) * sizeMargin(input.outputWidth) / 100;
}

QString sizeEstimateLabel(double megabytes, const QString& finalSizeText) {
    const QString number = QString::number(megabytes, 'f', 1).replace(u'.', u',');
    return u'>' + finalSizeText + QStringLiteral(" : ") + number + QStringLiteral("Mo");
}

QList<StatusPanel> MAJBar(const StatusBarInput& input) {
    const QString height =
        input.hauteur.isEmpty() || input.hauteur == u"0" ? input.vidH : input.hauteur;
    // Without the override, the frame rate passed in is not shown.
    const QString framerate =
        input.framerateOverride ? input.framerate : QStringLiteral("original");
    return {
        {44, QStringLiteral("Video : ")},
        {128, input.dimensionsText + input.vidL + u'x' + height},
        {76, QStringLiteral("Bitrate : ") + QString::number(videoBitrateKbps(input.videoPosition))},
        {120, QStringLiteral("Framerate : ") + framerate},
        {4, QString()},
        {44, QStringLiteral("Audio : ")},
        {136, input.frequencyCaption + u' ' + input.sampleRateText + u' ' + input.sampleRateUnit},
        {52, input.channelText},
        {52, input.audioBitrateText + QStringLiteral(" kbps")},
        {80, input.audioFormatCaption + QStringLiteral(" MP3")},
    };
}

} // namespace vireo
