#pragma once
// FntFile: the subtitle font at start, a stored choice or the first of the usual subtitle
// families that fontconfig finds installed.

#include <QString>
#include <functional>

namespace vireo {

class SettingsModel;
class ValueStore;

// The file of an installed font family, as fontconfig knows it; empty when the family itself is
// not installed (fontconfig's stand-in for a missing family does not count).
QString installedFontFile(const QString& family);

// Reads "FontFile"; when it is missing or empty, takes the first installed of Arial, Angsana,
// Cordia, Times and Comic Sans and stores it, even when none is. Sets the font and the subtitle
// size ("SubSize", else "auto") on the settings.
QString FntFile(ValueStore& store, SettingsModel& settings,
                const std::function<QString(const QString& family)>& fontOf = installedFontFile);

} // namespace vireo
