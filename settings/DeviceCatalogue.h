#pragma once
// The devices Vireo encodes for, as one table, with the name normalisation every lookup applies.

#include <QString>
#include <optional>
#include <span>

namespace vireo {

// What choosing a device does to a switch of the options panel.
enum class Forced { Untouched, OffLocked, OnLocked, OffFree };

struct DeviceInfo {
    const char* name;      // catalogue name, the settings value "Device"
    const char* shortName; // used in output file names
    int maxWidth;
    int maxHeight;
    const char* picture; // device picture in the working directory
    const char* hoverPicture;
    bool rotating; // has an orientation control
    Forced bFrames;
    Forced xvid;
    Forced framerateOverride; // OnLocked also shows and locks the frame-rate field at forcedFps
    const char* forcedFps;    // "" when the device forces none
    const char*
        linkText; // recommended-player link; empty for the Archos family (language-dependent)
};

// Quality presets the device update applies, chosen by the device's maximum width.
struct WidthPreset {
    double coeff; // preview scale of the PDA-style dimension dialog
    int videoMax, videoPosition;
    int audioMax, audioPosition;
    bool resetPicture;         // brightness 0, colours 36
    bool rerunQualityHandling; // run the video and audio change handling even if nothing moved
    bool framerateOn;          // frame-rate override on, with its toggle handling
    const char* fps;           // field text to show, "" for none
    bool lockAudio; // audio quality slider and advanced-audio toggle disabled, field locked
};

std::span<const DeviceInfo> deviceCatalogue();

// "PDA-VGA" -> "VGA (e800)", "Generic screen" -> "PC", anything not in the catalogue -> "PDA".
QString normaliseDeviceName(const QString& device);

// The catalogue name a typed name stands for, matched without regard to case; the two legacy
// names count too. Nothing for a name the catalogue does not know (normalising would make it PDA).
std::optional<QString> catalogueName(const QString& typed);

// The row of a device after normalising its name.
const DeviceInfo& deviceInfo(const QString& device);

QString getShortDevice(const QString& device);
QString getResolution(const QString& device); // "320x240"

// Re-mux devices get a stream-copy container pass after encoding.
bool isRemuxDevice(const QString& device);

// Devices whose outputs are rounded to multiples of 16.
bool roundsTo16(const QString& device);

// The link text in the interface language ("fr" or another code).
QString deviceLinkText(const QString& device, const QString& languageCode);

// The preset row for a maximum width (LMax) and a device name.
const WidthPreset& widthPreset(int maxWidth, const QString& device);

} // namespace vireo
