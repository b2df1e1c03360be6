/*
 * Checks what passes between a settings model and its value store in both directions. A save
 * request from the model runs SaveConfig into a ValueStore in a temporary folder, so a restore
 * that changes the model also writes, and the tests read the store back to see what landed there.
 * Of the values tried here, a restore takes up device and orientation but leaves a stored slider
 * position aside, so switches are set on the model itself.
 */
#include "settings/SettingsStore.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vireo;

namespace {

// A model whose save requests go to a value store in a fresh folder, as the program wires them.
class SettingsStoreFixture : public ::testing::Test {
  protected:
    // The handler captures this without a context object; that holds because the model sending the
    // signal is a member and goes with the fixture.
    SettingsStoreFixture() : store(dir.filePath("values.reg")) {
        QObject::connect(&model, &SettingsModel::saveRequested, [this] {
            ++saves;
            SaveConfig(model, store);
        });
    }

    // An empty optional equals no string, so a missing value fails a comparison instead of passing
    // as empty text.
    std::optional<QString> text(const char* name) const {
        return store.readString(kSettingsKey, QLatin1String(name));
    }

    // Must stay declared before the store, which takes its path from it; in reverse order, the
    // folder is removed after the store is gone.
    QTemporaryDir dir;
    ValueStore store;
    SettingsModel model;
    // Counts requests, not successful writes: the handler drops SaveConfig's result.
    int saves = 0;
};

} // namespace

TEST_F(SettingsStoreFixture, FirstStartWithAnEmptyStore) {
    // The test writes nothing itself, so whatever the store holds below came out of this restore.
    RestoreConfig(model, store);
    EXPECT_EQ(model.device(), "Archos AV300 series");
    EXPECT_EQ(model.orientation(), "Normal");
    EXPECT_TRUE(model.isOn(Switch::VHQ));
    EXPECT_EQ(saves, 2) << "no-audio and audio copy handling";

    using T = ValueStore::Type;
    struct Expected {
        const char* name;
        T type;
        const char* text;
        std::uint32_t number;
    };
    const Expected expected[] = {
        {"Device", T::String, "Archos AV300 series", 0},
        {"Orientation", T::String, "Normal", 0},
        {"Brightness", T::Integer, "", 6},
        {"Volume", T::Integer, "", 0},
        {"Colors", T::Integer, "", 36},
        {"QualVid", T::Integer, "", 12},
        {"QualAud", T::Integer, "", 1},
        {"OGMAVI", T::String, "AVI", 0},
        {"2pass", T::String, "no", 0},
        {"noaudio", T::String, "no", 0},
        {"audiodirectstreamcopy", T::String, "no", 0},
        {"ivtc", T::String, "no", 0},
        {"deinterlace", T::String, "no", 0},
        {"vhq", T::String, "yes", 0},
        {"xvid", T::String, "no", 0},
    };
    const std::vector<ValueStore::Value> values = store.values(kSettingsKey);
    // Stops here on a different count, since the loop indexes the expected table by the position
    // in the store.
    ASSERT_EQ(values.size(), std::size(expected));
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(values[i].name, expected[i].name) << "written in this order";
        EXPECT_EQ(values[i].type, expected[i].type);
        if (expected[i].type == T::String)
            EXPECT_EQ(values[i].text, expected[i].text);
        else
            EXPECT_EQ(values[i].number, expected[i].number);
    }
}

TEST_F(SettingsStoreFixture, SaveWritesTheCurrentPositionsAndSwitches) {
    model.setValue(Slider::VideoQuality, 7);
    // The maximum comes first, so that 9 lies within the range when it is set.
    model.setMaximum(Slider::AudioQuality, 9);
    model.setValue(Slider::AudioQuality, 9);
    model.setValue(Slider::Brightness, 80);
    model.setValue(Slider::Colours, 0);
    model.setValue(Slider::Volume, 360);
    model.setSwitch(Switch::TwoPass, true);
    model.setSwitch(Switch::IVTC, true);
    model.setSwitch(Switch::XviD, true);
    model.setSwitch(Switch::VideoCopy, true); // not a value of the settings key
    ASSERT_TRUE(SaveConfig(model, store));
    EXPECT_EQ(store.readInteger(kSettingsKey, "QualVid"), 7u);
    EXPECT_EQ(store.readInteger(kSettingsKey, "QualAud"), 9u);
    EXPECT_EQ(store.readInteger(kSettingsKey, "Brightness"), 80u);
    EXPECT_EQ(store.readInteger(kSettingsKey, "Colors"), 0u);
    EXPECT_EQ(store.readInteger(kSettingsKey, "Volume"), 360u);
    EXPECT_EQ(text("2pass"), "yes");
    EXPECT_EQ(text("ivtc"), "yes");
    EXPECT_EQ(text("xvid"), "yes");
    EXPECT_EQ(text("vhq"), "no");
    // The same fifteen names as on a first start: the VideoCopy switch has added no sixteenth.
    EXPECT_EQ(store.values(kSettingsKey).size(), 15u);
}

TEST_F(SettingsStoreFixture, RestoreReadsDeviceAndOrientationOnly) {
    struct Case {
        const char* device;
        const char* orientation;
        const char* expectedDevice;
        const char* expectedOrientation;
    };
    // An unknown device becomes PDA, not the VGA (e800) the row before left in the model; an
    // unknown orientation becomes Normal.
    const Case cases[] = {
        {"Smartphone", "Gauche", "Smartphone", "Gauche"},
        {"PDA", "Sideways", "PDA", "Normal"},
        {"Generic screen", "Normal", "PC", "Normal"},
        {"PDA-VGA", "Droite", "VGA (e800)", "Droite"},
        {"No such player", "Droite", "PDA", "Droite"},
        {"PC", "Gauche", "PC", "Gauche"}, // a non-rotating device keeps what is stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_TRUE(store.writeString(kSettingsKey, "Device", c.device));
        ASSERT_TRUE(store.writeString(kSettingsKey, "Orientation", c.orientation));
        // A decoy: the slider must still stand at 12 after the restore, not at this 3.
        ASSERT_TRUE(store.writeInteger(kSettingsKey, "QualVid", 3));
        RestoreConfig(model, store);
        EXPECT_EQ(model.device(), c.expectedDevice);
        EXPECT_EQ(model.orientation(), c.expectedOrientation);
        EXPECT_EQ(model.value(Slider::VideoQuality), 12);
        EXPECT_EQ(text("Device"), c.expectedDevice) << "the reload saves what it normalised";
    }
}

TEST_F(SettingsStoreFixture, RestoreIgnoresAnIntegerWhereTextBelongs) {
    // A value of the wrong type counts as absent, giving the first-start device, whereas an
    // unknown name gives PDA.
    ASSERT_TRUE(store.writeInteger(kSettingsKey, "Device", 5));
    RestoreConfig(model, store);
    EXPECT_EQ(model.device(), "Archos AV300 series");
}

TEST_F(SettingsStoreFixture, RestoreRunsTheToggleHandlingOfTheSwitchesThatAreOn) {
    model.setSwitch(Switch::TwoPass, true);
    model.setSwitch(Switch::IVTC, true);
    model.setSwitch(Switch::NoAudio, true);
    RestoreConfig(model, store);
    EXPECT_FALSE(model.isEnabled(Switch::VHQ));
    EXPECT_TRUE(model.isOn(Switch::FramerateOverride));
    EXPECT_FALSE(model.isEnabled(Switch::FramerateOverride));
    EXPECT_EQ(model.framerate(), "23.976");
    EXPECT_FALSE(model.isEnabled(Switch::AudioCopy));
    EXPECT_FALSE(model.isEnabled(Slider::AudioQuality));
    EXPECT_TRUE(model.isEnabled(Switch::NoAudio));
    // The counter is not reset after the setSwitch calls, so this figure covers the whole test and
    // not the restore alone.
    EXPECT_EQ(saves, 4);
}
