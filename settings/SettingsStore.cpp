/*
 * Moves the output settings between a SettingsModel and one key of a ValueStore. Saving gathers
 * the device, orientation, slider positions, a fixed container name and the yes/no switches into a
 * list and hands it over in one call. Reloading puts defaults into the model, lays the stored
 * texts over them and then lets the model's own handling settle the rest.
 */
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
    using Type = ValueStore::Type;
    const auto text = [](QLatin1String name, const QString& value) {
        return ValueStore::Value{name, Type::String, value, 0};
    };
    // The cast works modulo 2^32, so a position of -5 would be stored as 4294967291.
    const auto number = [&](QLatin1String name, Slider slider) {
        return ValueStore::Value{name, Type::Integer, {}, std::uint32_t(model.value(slider))};
    };
    // One write: a reader (or a crash) never finds half of the settings saved.
    std::vector<ValueStore::Value> values = {
        text(kDevice, model.device()),           text(kOrientation, model.orientation()),
        number(kBrightness, Slider::Brightness), number(kVolume, Slider::Volume),
        number(kColors, Slider::Colours),        number(kQualVid, Slider::VideoQuality),
        number(kQualAud, Slider::AudioQuality),  text(kOGMAVI, kOGMAVIContainer)};
    // A switch listed in kStoredSwitches needs a storeName in the switch table; VideoCopy, for
    // one, has nullptr there.
    for (Switch id : kStoredSwitches)
        values.push_back(
            text(QLatin1String(switchInfo(id).storeName), model.isOn(id) ? kYes : kNo));
    return store.writeValues(kSettingsKey, values).ok;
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

    // Comes last because this handling can trigger a save: run earlier, it could write the
    // defaults over the stored device and orientation.
    model.runReloadHandling();
}

} // namespace vireo
