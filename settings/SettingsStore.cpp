#include "settings/SettingsStore.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"

namespace vireo {

namespace {

// The switches of the settings key, in the order they are written.
constexpr Switch kStoredSwitches[] = {Switch::TwoPass, Switch::NoAudio,     Switch::AudioCopy,
                                      Switch::IVTC,    Switch::Deinterlace, Switch::VHQ,
                                      Switch::XviD};

} // namespace

bool SaveConfig(const SettingsModel& model, ValueStore& store) {
    using namespace storeNames;
    bool ok = store.writeString(kSettingsKey, kDevice, model.device());
    ok &= store.writeString(kSettingsKey, kOrientation, model.orientation());
    ok &= store.writeInteger(kSettingsKey, kBrightness, model.value(Slider::Brightness));
    ok &= store.writeInteger(kSettingsKey, kVolume, model.value(Slider::Volume));
    ok &= store.writeInteger(kSettingsKey, kColors, model.value(Slider::Colours));
    ok &= store.writeInteger(kSettingsKey, kQualVid, model.value(Slider::VideoQuality));
    ok &= store.writeInteger(kSettingsKey, kQualAud, model.value(Slider::AudioQuality));
    ok &= store.writeString(kSettingsKey, kOGMAVI, kOGMAVIContainer);
    for (Switch id : kStoredSwitches)
        ok &= store.writeString(kSettingsKey, QLatin1String(switchInfo(id).storeName),
                                model.isOn(id) ? kYes : kNo);
    return ok;
}

void RestoreConfig(SettingsModel& model, const ValueStore& store) {
    model.setSwitch(Switch::VHQ, true);
    model.setDevice(QStringLiteral("Archos AV300 series"));
    model.setOrientation(QStringLiteral("Normal"));
    if (const auto orientation = store.readString(kSettingsKey, storeNames::kOrientation))
        model.setOrientation(*orientation);
    if (const auto device = store.readString(kSettingsKey, storeNames::kDevice))
        model.setDevice(*device);
    model.updateOrientation();

    model.runReloadHandling();
}

} // namespace vireo
