#pragma once
// The output settings in the settings key of the value store.

namespace vireo {

class SettingsModel;
class ValueStore;

// Writes the fifteen values of the output settings; false when a write failed.
bool SaveConfig(const SettingsModel& model, ValueStore& store);

// Turns VHQ on, reloads the device and orientation (the other values are never read back), and
// runs the toggle handling that the reload needs; the no-audio and audio copy handling ask the
// model's listeners to save.
void RestoreConfig(SettingsModel& model, const ValueStore& store);

} // namespace vireo
