#pragma once
// Every value name of the settings key and every section and key of a settings file, named once.
// The switches carry their own names in their table (settings/Switches.h).

#include <QString>

namespace vireo {

// The settings key of the value store.
inline constexpr QLatin1String kSettingsKey("Software\\Razarora\\Vireo");

namespace storeNames {
// Written by SaveConfig, in this order, with the switches' store names after "OGMAVI".
inline constexpr QLatin1String kDevice("Device");
inline constexpr QLatin1String kOrientation("Orientation");
inline constexpr QLatin1String kBrightness("Brightness");
inline constexpr QLatin1String kVolume("Volume");
inline constexpr QLatin1String kColors("Colors");
inline constexpr QLatin1String kQualVid("QualVid");
inline constexpr QLatin1String kQualAud("QualAud");
inline constexpr QLatin1String kOGMAVI("OGMAVI");
inline constexpr QLatin1String kOGMAVIContainer("AVI");
inline constexpr QLatin1String kYes("yes");
inline constexpr QLatin1String kNo("no");

// Integer 1 while the device chooser's "Don't show this message again" is on; absent otherwise.
inline constexpr QLatin1String kSeenDeviceWarning("SeenDeviceWarning");

// Values of the same key that other subsystems own.
inline constexpr QLatin1String kTempRep("TempRep");
inline constexpr QLatin1String kLocale("Locale");
inline constexpr QLatin1String kFontFile("FontFile");
inline constexpr QLatin1String kSubSize("SubSize");
} // namespace storeNames

namespace fileKeys {
inline constexpr QLatin1String kExtension(".vrx");

inline constexpr QLatin1String kOptions("Options");
inline constexpr QLatin1String kVideoQuality("VideoQuality");
inline constexpr QLatin1String kAudioQuality("AudioQuality");
inline constexpr QLatin1String kAudioFrequency("AudioFrequency");
inline constexpr QLatin1String kAudioBitrate("AudioBitrate");
inline constexpr QLatin1String kAudioChannels("AudioChannels");
inline constexpr QLatin1String kBrightness("Brightness");
inline constexpr QLatin1String kSaturation("Saturation");
inline constexpr QLatin1String kSound("Sound");
inline constexpr QLatin1String kVidL("VidL");
inline constexpr QLatin1String kVidH("VidH");

inline constexpr QLatin1String kAdvancedOptions("AdvancedOptions");
inline constexpr QLatin1String kDevice("Device");
inline constexpr QLatin1String kOrientation("Orientation");
// The frame-rate field's text, written right after the "Framerate" switch.
inline constexpr QLatin1String kFPS("FPS");
} // namespace fileKeys

} // namespace vireo
