#include "settings/DeviceChoice.h"

#include "platform/ValueStore.h"
#include "settings/DeviceCatalogue.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsStore.h"

namespace vireo {

namespace {
std::optional<QString> storeFailure(const ValueStore& store) {
    return QStringLiteral("cannot write the settings to ") + store.filePath();
}

// What every choice does first: switches the previous device locked are freed; the override and
// XviD start off.
void freeDeviceSwitches(SettingsModel& settings) {
    for (Switch id : {Switch::BFrames, Switch::XviD, Switch::FramerateOverride})
        settings.setEnabled(id, true);
    settings.setSwitch(Switch::FramerateOverride, false);
    settings.runToggleHandling(Switch::FramerateOverride);
    settings.setSwitch(Switch::XviD, false);
    settings.runToggleHandling(Switch::XviD);
}
} // namespace

std::optional<QString> chooseDevice(SettingsModel& settings, ValueStore& store,
                                    const QString& device) {
    const QString name = normaliseDeviceName(device);
    freeDeviceSwitches(settings);
    bool saved = SaveConfig(settings, store);
    if (!deviceInfo(name).rotating) {
        settings.setOrientation(QStringLiteral("Normal"));
        saved &= SaveConfig(settings, store);
    }
    // "Device" is the channel: the choice writes it and the reload reads it back.
    saved &= store.writeString(kSettingsKey, storeNames::kDevice, name);
    RestoreConfig(settings, store);
    settings.setDevice(name); // also when the store could not keep it
    settings.applyDeviceUpdate();
    return saved ? std::nullopt : storeFailure(store);
}

std::optional<QString> chooseArchosFamily(SettingsModel& settings, ValueStore& store) {
    freeDeviceSwitches(settings);
    settings.setOrientation(QStringLiteral("Normal"));
    bool saved = SaveConfig(settings, store);
    saved &= store.writeString(kSettingsKey, storeNames::kDevice,
                               QStringLiteral("Archos AV100/AV300 series"));
    return saved ? std::nullopt : storeFailure(store);
}

std::optional<QString> chooseOrientation(SettingsModel& settings, ValueStore& store,
                                         const QString& choice) {
    // A device that cannot turn has no orientation control: it stays upright.
    const QString orientation = deviceInfo(normaliseDeviceName(settings.device())).rotating
                                    ? choice
                                    : QStringLiteral("Normal");
    settings.setOrientation(orientation);
    const bool saved = SaveConfig(settings, store);
    RestoreConfig(settings, store);
    settings.setOrientation(orientation);
    settings.updateOrientation();
    return saved ? std::nullopt : storeFailure(store);
}

} // namespace vireo
