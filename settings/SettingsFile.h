#pragma once
// Settings files (".vrx"): the whole set of output settings in a profile (INI) file.

#include <QString>

namespace vireo {

class SettingsModel;

// The path a settings file is saved under: ".vrx" is added when the file name has no extension.
QString withSettingsExtension(const QString& path);

// Writes the settings into the file, replacing its keys in place and keeping all its other
// content; the file is replaced atomically. False when an existing file cannot be read or the
// new one cannot be written.
bool writeSettingsFile(const SettingsModel& model, const QString& path);

// Loads a settings file into the model. Missing keys and values that are no integers load their
// defaults, so an unreadable file loads the defaults alone. The device update does not run here.
void ReadConfig(SettingsModel& model, const QString& fichier);

// Whether the file has either section a settings file is written with: a file that has neither
// (a film, a text given by mistake) would only load the defaults.
bool holdsSettings(const QString& path);

} // namespace vireo
