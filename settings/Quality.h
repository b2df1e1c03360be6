#pragma once
// Quality sliders, bit rates, the size estimate and the status bar texts.

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace vireo {

struct AudioQualityRow {
    int position;         // 1 to 9
    const char* hint;     // "22 KHz - 16 bits - Mono (24 kbps)"
    int sampleRateIndex;  // position of the sample-rate spin
    int bitrateIndex;     // position of the audio bit-rate spin
    const char* channels; // "Mono" or "Stereo"
};

std::span<const AudioQualityRow> audioQualityTable();
// Row of an audio quality position, clamped into 1..9.
const AudioQualityRow& audioQualityRow(int position);

int videoBitrateKbps(int videoPosition); // position x 14 + 80
// The video quality position whose bit rate a source of this many kbps reaches (truncated, and
// below 0 under 80 kbps).
qint64 videoPositionForKbps(qint64 kbps);
QString sampleRateText(int sampleRateIndex); // 0 "Original", 1 "48000" ... 7 "11025"
QString sampleRateUnit(int sampleRateIndex); // "" for index 0, else "Hz"
int audioBitrateKbps(int bitrateIndex);      // 256 - 4 x index

struct SizeEstimateInput {
    qint64 vidsizeMs = 0;    // source duration; 0 no source, 1 unknown
    QString cutLength = " "; // Coup2: whole seconds as text, " " for no cut
    int outputWidth = 320;   // VidL
    int videoPosition = 12;
    int audioBitrateKbps = 24;
};

// MAJTaille: the estimate in megabytes, or nothing when the label is to be emptied (and the
// previous estimate kept).
std::optional<double> MAJTaille(const SizeEstimateInput& input);
// The label: ">" + finalSizeText + " : " + one decimal with a comma + "Mo".
QString sizeEstimateLabel(double megabytes, const QString& finalSizeText);

struct StatusBarInput {
    QString vidL, hauteur, vidH;
    int videoPosition = 12;
    bool framerateOverride = false;
    QString framerate;
    QString sampleRateText, sampleRateUnit, channelText, audioBitrateText;
    QString dimensionsText = "Size : ";            // Lang_Dimensions
    QString frequencyCaption = "Hertz :";          // file information window's frequency label
    QString audioFormatCaption = "Audio Format :"; // file information window's audio format label
};

struct StatusPanel {
    int width;
    QString text;
};

// MAJBar: the ten panels, left to right ("Hauteur" "0" or empty reads as VidH).
QList<StatusPanel> MAJBar(const StatusBarInput& input);

} // namespace vireo
