/*
 * Makes device and orientation choices on a SettingsModel backed by a ValueStore in a temporary
 * folder, and checks both the model and what was written under kSettingsKey. The choose functions
 * return an error text or nothing, so EXPECT_FALSE on a call means that it succeeded. Where a test
 * needs an earlier device, it writes that to the store, restores the model from it and applies the
 * device update before choosing, in that order.
 */
#include "settings/DeviceChoice.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

// Each device choice is made after another device was stored and reloaded, as at start-up.
struct ChoiceCase {
    const char* before;
    const char* beforeOrientation;
    const char* chosen;
    const char* orientation; // after the choice
    bool xvid;
    // Covers the audio quality slider and the advanced audio toggle, which are locked and freed
    // together.
    bool audioFree;
};

class DeviceChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DeviceChoiceTest, LeavesNothingOfThePreviousDeviceBehind) {
    const ChoiceCase c = GetParam();
    // Declared before the store so that the folder outlives it; each case gets a new folder and
    // inherits no values from another.
    QTemporaryDir dir;
    ValueStore store(dir.filePath("values.reg"));
    store.writeString(kSettingsKey, storeNames::kDevice, c.before);
    store.writeString(kSettingsKey, storeNames::kOrientation, c.beforeOrientation);
    SettingsModel settings;
    RestoreConfig(settings, store);
    settings.applyDeviceUpdate();

    EXPECT_FALSE(chooseDevice(settings, store, c.chosen));
    EXPECT_EQ(settings.device(), c.chosen);
    EXPECT_EQ(settings.orientation(), c.orientation);
    EXPECT_EQ(settings.isOn(Switch::XviD), c.xvid);
    EXPECT_EQ(settings.isEnabled(Slider::AudioQuality), c.audioFree);
    EXPECT_EQ(settings.isEnabled(Control::AdvancedAudioToggle), c.audioFree);
    // The choice is what the next start (or the next vireo-cli) reloads.
    EXPECT_EQ(store.readString(kSettingsKey, storeNames::kDevice), QString(c.chosen));
    // A second, untouched model: what it holds after the restore can only have come from the
    // store.
    SettingsModel reloaded;
    RestoreConfig(reloaded, store);
    EXPECT_EQ(reloaded.device(), c.chosen);
    EXPECT_EQ(reloaded.orientation(), c.orientation);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, DeviceChoiceTest,
    ::testing::Values(
        // The iRiver locks XviD on and the audio quality; the next device gets neither.
        ChoiceCase{"iRiver H340", "Normal", "PDA", "Normal", false, true},
        ChoiceCase{"iRiver H340", "Normal", "Archos AV400 series", "Normal", false, true},
        ChoiceCase{"PDA", "Normal", "iRiver H340", "Normal", true, false},
        // A device that turns keeps the orientation; one that cannot goes back to upright.
        ChoiceCase{"PDA", "Droite", "Smartphone", "Droite", false, true},
        ChoiceCase{"Smartphone", "Gauche", "PC", "Normal", false, true}));

TEST(DeviceChoice, OrientationIsSavedAndReloaded) {
    QTemporaryDir dir;
    ValueStore store(dir.filePath("values.reg"));
    SettingsModel settings;
    // The PDA is chosen because it can turn; on a device that cannot, the orientation would stay
    // Normal and the cycle below would fail.
    ASSERT_FALSE(chooseDevice(settings, store, "PDA"));
    for (const char* next : {"Droite", "Gauche", "Normal"}) {
        // The next orientation is worked out from the model's current one, so each round builds on
        // the last: Normal, Droite, Gauche and back to Normal.
        EXPECT_FALSE(chooseOrientation(settings, store, nextOrientation(settings.orientation())));
        EXPECT_EQ(settings.orientation(), next);
        EXPECT_EQ(store.readString(kSettingsKey, storeNames::kOrientation), QString(next));
    }
}

TEST(DeviceChoice, ADeviceThatCannotTurnStaysUpright) {
    QTemporaryDir dir;
    ValueStore store(dir.filePath("values.reg"));
    SettingsModel settings;
    ASSERT_FALSE(chooseDevice(settings, store, "PC"));
    // Asking for a turn the device cannot make is no error: the call succeeds and the orientation
    // stays upright, in the encode context as well.
    EXPECT_FALSE(chooseOrientation(settings, store, "Gauche"));
    EXPECT_EQ(settings.orientation(), "Normal");
    EXPECT_EQ(settings.toEncodeContext().orientation, "Normal");
}

TEST(DeviceChoice, AStoreThatCannotBeWrittenIsSaid) {
    QTemporaryDir dir;
    // A folder where the store's file should be.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("values.reg")));
    // A folder cannot be opened as a file for writing, whatever the user's rights, so the save
    // fails without any change of permissions.
    ValueStore store(dir.filePath("values.reg"));
    SettingsModel settings;
    const std::optional<QString> error = chooseDevice(settings, store, "Smartphone");
    // Stops the test here when there is no error, because the next line dereferences the optional.
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(dir.filePath("values.reg")));
    // A failed save does not undo the choice: the model has the new device for this session.
    EXPECT_EQ(settings.device(), "Smartphone");
}

} // namespace

TEST(ArchosFamily, StoresTheFamilyButKeepsTheCurrentDeviceUntilAModelIsPicked) {
    QTemporaryDir dir;
    ValueStore store(dir.filePath("values.reg"));
    store.writeString(kSettingsKey, storeNames::kDevice, "PDA");
    store.writeString(kSettingsKey, storeNames::kOrientation, "Droite");
    SettingsModel settings;
    RestoreConfig(settings, store);
    settings.applyDeviceUpdate();

    // From here the model and the store differ on purpose: the model stays on the PDA while the
    // store names the family's entry. The orientation goes upright in both, although the PDA
    // itself could stay turned.
    EXPECT_FALSE(chooseArchosFamily(settings, store));
    EXPECT_EQ(settings.device(), "PDA");
    EXPECT_EQ(settings.orientation(), "Normal");
    EXPECT_EQ(store.readString(kSettingsKey, storeNames::kDevice),
              QString("Archos AV100/AV300 series"));
    EXPECT_EQ(store.readString(kSettingsKey, storeNames::kOrientation), QString("Normal"));

    EXPECT_FALSE(chooseDevice(settings, store, "Archos JBMM10/20 series"));
    EXPECT_EQ(settings.device(), "Archos JBMM10/20 series");
    // 352 is the width of this model's 352x288 maximum, so chooseDevice brings the limits up to
    // date itself, with no separate device update.
    EXPECT_EQ(settings.lMax(), 352);
}
