#pragma once
// What a click on a device of the chooser, or `--device` on a terminal, does to the settings:
// the switches a device may lock are freed and reset, the orientation of a device that cannot
// turn goes back to "Normal", everything is saved with the new "Device", then reloaded from the
// store and brought to the device by the device update. The windows add clearing the sources
// (NextTask's chooseDevice does both).

#include <QString>
#include <optional>

namespace vireo {

class SettingsModel;
class ValueStore;

// Gives the reason when the store could not be written; the model has the device either way.
std::optional<QString> chooseDevice(SettingsModel& settings, ValueStore& store,
                                    const QString& device);

// The chooser's Archos picture, before a model is picked: what every choice does first, the
// orientation back to "Normal" and saved, and "Device" stored as "Archos AV100/AV300 series".
// The model keeps its device until a model is picked (which is a chooseDevice).
std::optional<QString> chooseArchosFamily(SettingsModel& settings, ValueStore& store);

// The orientation picture's click, or `--orientation`: the orientation saved and reloaded (a
// device that cannot turn keeps "Normal").
std::optional<QString> chooseOrientation(SettingsModel& settings, ValueStore& store,
                                         const QString& orientation);

} // namespace vireo
