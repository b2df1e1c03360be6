/*
 * Exercises the rules by which a SettingsModel ties together its sliders, switches, enabled
 * states, frame rate and device. Setting a slider clamps the position and runs its handling if the
 * position changed; setSwitch changes just the switch, while toggleByUser also runs its handling
 * and may ask for a save; applyDeviceUpdate takes limits, presets and locks from the device name.
 * These calls act on what earlier ones left behind, so their order within a test matters, and the
 * table-driven tests that change a model build a new one for each row.
 */
#include "settings/SettingsModel.h"

#include <gtest/gtest.h>

#include <QString>

using namespace vireo;

namespace {

// Counts what the model tells its listeners.
struct Listener {
    // The lambdas keep this pointer and the connections last as long as the model, so a Listener
    // has to stay alive at one address while the model is in use; it must not be copied or moved.
    explicit Listener(SettingsModel& model) {
        QObject::connect(&model, &SettingsModel::changed, [this] { ++changes; });
        QObject::connect(&model, &SettingsModel::saveRequested, [this] { ++saves; });
        QObject::connect(&model, &SettingsModel::advancedAudioPanelCloseRequested,
                         [this] { ++panelCloses; });
    }
    int changes = 0;
    int saves = 0;
    int panelCloses = 0;
};

} // namespace

TEST(SettingsModel, StartsFromTheFormValues) {
    SettingsModel model;
    struct Expected {
        Slider slider;
        int minimum, maximum, value;
    };
    // These are the values before a device update, which can change maxima such as the 20 and the
    // 6. The rate and bitrate texts below follow from the indices: 5 stands for 22050 and 58 for
    // 24.
    const Expected sliders[] = {
        {Slider::VideoQuality, 0, 20, 12}, {Slider::AudioQuality, 1, 6, 1},
        {Slider::SampleRate, 0, 7, 5},     {Slider::AudioBitrate, 0, 60, 58},
        {Slider::Channels, 0, 10000, 100}, {Slider::Brightness, 0, 80, 6},
        {Slider::Colours, 0, 72, 36},      {Slider::Contrast, 0, 60, 0},
        {Slider::Volume, 0, 360, 0},
    };
    for (const Expected& e : sliders) {
        SCOPED_TRACE(int(e.slider));
        EXPECT_EQ(model.minimum(e.slider), e.minimum);
        EXPECT_EQ(model.maximum(e.slider), e.maximum);
        EXPECT_EQ(model.value(e.slider), e.value);
        EXPECT_TRUE(model.isEnabled(e.slider));
    }
    EXPECT_EQ(model.sampleRateText(), "22050");
    EXPECT_EQ(model.sampleRateUnit(), "Hz");
    EXPECT_EQ(model.audioBitrateText(), "24");
    EXPECT_EQ(model.channelText(), "Mono");
    for (const SwitchInfo& info : switchTable()) {
        EXPECT_EQ(model.isOn(info.id), info.id == Switch::VolNorm) << info.fileKey;
        EXPECT_TRUE(model.isEnabled(info.id)) << info.fileKey;
    }
    EXPECT_EQ(model.vidL(), "320");
    EXPECT_EQ(model.vidH(), "240");
    EXPECT_FALSE(model.isFramerateFieldVisible());
    EXPECT_EQ(model.framerateFieldText(), "20,00000");
}

TEST(SettingsModel, SliderPositionsAreClampedIntoTheirRange) {
    SettingsModel model;
    model.setValue(Slider::VideoQuality, 150);
    EXPECT_EQ(model.value(Slider::VideoQuality), 20);
    model.setValue(Slider::AudioQuality, -3);
    EXPECT_EQ(model.value(Slider::AudioQuality), 1);
    model.setValue(Slider::VideoQuality, 8);
    // Lowering the limit pulls the position along, here from 8 to 5.
    model.setMaximum(Slider::VideoQuality, 5);
    EXPECT_EQ(model.value(Slider::VideoQuality), 5);
    model.setMaximum(Slider::AudioQuality, 0);
    EXPECT_EQ(model.maximum(Slider::AudioQuality), 1) << "the maximum never goes below the minimum";
}

TEST(SettingsModel, AudioQualityAppliesItsTableRow) {
    struct Row {
        int position;
        const char* sampleRate;
        const char* bitrate;
        const char* channels;
    };
    const Row rows[] = {
        {1, "22050", "24", "Mono"},    {2, "32000", "32", "Mono"},    {3, "44100", "48", "Mono"},
        {4, "44100", "64", "Stereo"},  {5, "44100", "80", "Stereo"},  {6, "44100", "96", "Stereo"},
        {7, "44100", "128", "Stereo"}, {8, "44100", "160", "Stereo"}, {9, "44100", "192", "Stereo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        // A new model stands at position 1 already, so the first row runs no handling; it passes
        // because the starting values equal that row.
        SettingsModel model;
        // Without the higher limit, positions 7 to 9 would be clamped to 6 and give 96 kbps.
        model.setMaximum(Slider::AudioQuality, 9);
        model.setValue(Slider::AudioQuality, row.position);
        EXPECT_EQ(model.sampleRateText(), row.sampleRate);
        EXPECT_EQ(model.sampleRateUnit(), "Hz");
        EXPECT_EQ(model.audioBitrateText(), row.bitrate);
        EXPECT_EQ(model.channelText(), row.channels);
    }
}

TEST(SettingsModel, AudioSpinsMoveOnTheirOwnAfterTheRow) {
    SettingsModel model;
    model.setValue(Slider::AudioQuality, 4);
    // Row 4 had set 64 kbps. Index 40 replaces it with 96 and leaves the quality position at 4, so
    // position and bitrate may disagree from here on.
    model.setValue(Slider::AudioBitrate, 40);
    EXPECT_EQ(model.audioBitrateText(), "96");
    EXPECT_EQ(model.value(Slider::AudioQuality), 4);
    model.setValue(Slider::SampleRate, 0);
    EXPECT_EQ(model.sampleRateText(), "Original");
    EXPECT_EQ(model.sampleRateUnit(), "");
    model.setValue(Slider::AudioQuality, 4);
    EXPECT_EQ(model.audioBitrateText(), "96") << "an unchanged position runs no handling";
}

TEST(SettingsModel, EveryChangeOfTheChannelToggleFlipsTheText) {
    SettingsModel model;
    // The number itself carries no meaning; a change of the clamped position is what flips the
    // text. From 100 and Mono, 101 gives Stereo and 5000 gives Mono again.
    model.setValue(Slider::Channels, 101);
    EXPECT_EQ(model.channelText(), "Stereo");
    model.setValue(Slider::Channels, 5000);
    EXPECT_EQ(model.channelText(), "Mono");
    model.setValue(Slider::Channels, 5000);
    EXPECT_EQ(model.channelText(), "Mono");
    model.setValue(Slider::Channels, 20000); // clamped to 10000, still a change
    EXPECT_EQ(model.channelText(), "Stereo");
    model.setValue(Slider::Channels, 10001); // clamped to 10000 again: no change
    EXPECT_EQ(model.channelText(), "Stereo");
}

TEST(SettingsModel, OneOperationNotifiesOnce) {
    SettingsModel model;
    Listener listener(model);
    model.setValue(Slider::AudioQuality, 4); // moves two spins and the channel text as well
    EXPECT_EQ(listener.changes, 1);
    // A call that leaves the position where it was sends no signal at all.
    model.setValue(Slider::AudioQuality, 4);
    EXPECT_EQ(listener.changes, 1);
}

TEST(SettingsModel, SettingASwitchRunsNoToggleHandling) {
    SettingsModel model;
    Listener listener(model);
    // Through toggleByUser these two would turn VHQ on and lock AudioCopy. setSwitch leaves such
    // effects to a separate runToggleHandling call, so a loader can set several switches before
    // they act on one another.
    model.setSwitch(Switch::TwoPass, true);
    model.setSwitch(Switch::NoAudio, true);
    EXPECT_FALSE(model.isOn(Switch::VHQ));
    EXPECT_TRUE(model.isEnabled(Switch::VHQ));
    EXPECT_TRUE(model.isEnabled(Switch::AudioCopy));
    EXPECT_EQ(listener.saves, 0);
}

TEST(SettingsModel, TwoPassForcesAndLocksVhq) {
    SettingsModel model;
    Listener listener(model);
    model.setSwitch(Switch::VHQ, true);
    model.toggleByUser(Switch::TwoPass, true);
    EXPECT_TRUE(model.isOn(Switch::VHQ));
    EXPECT_FALSE(model.isEnabled(Switch::VHQ));
    model.toggleByUser(Switch::TwoPass, false);
    EXPECT_FALSE(model.isOn(Switch::VHQ)) << "off even though VHQ was on before 2-pass";
    EXPECT_TRUE(model.isEnabled(Switch::VHQ));
    // One save for each of the two toggles; the setSwitch call and the forced changes of VHQ add
    // none.
    EXPECT_EQ(listener.saves, 2);
}

TEST(SettingsModel, WhichTogglesAskForASave) {
    for (const SwitchInfo& info : switchTable()) {
        SettingsModel model;
        Listener listener(model);
        // Flipping from the current state makes this a real change for VolNorm too, which starts
        // on. Toggles whose handling moves another switch, such as TwoPass or IVTC, still ask for
        // a single save.
        model.toggleByUser(info.id, !model.isOn(info.id));
        const bool saves = info.id != Switch::BFrames && info.id != Switch::FramerateOverride;
        EXPECT_EQ(listener.saves, saves ? 1 : 0) << info.fileKey;
    }
}

TEST(SettingsModel, NoAudioAndAudioCopyLockTheAudioControls) {
    // The two switches follow the same rule with the roles swapped. Each locks the other but stays
    // enabled itself, because it is the way back.
    for (Switch silencer : {Switch::NoAudio, Switch::AudioCopy}) {
        const Switch other = silencer == Switch::NoAudio ? Switch::AudioCopy : Switch::NoAudio;
        SettingsModel model;
        Listener listener(model);
        model.toggleByUser(silencer, true);
        EXPECT_FALSE(model.isEnabled(other));
        EXPECT_TRUE(model.isEnabled(silencer));
        EXPECT_FALSE(model.isEnabled(Slider::AudioQuality));
        EXPECT_FALSE(model.isEnabled(Slider::Volume));
        EXPECT_FALSE(model.isEnabled(Switch::Live));
        EXPECT_FALSE(model.isEnabled(Switch::VolNorm));
        EXPECT_FALSE(model.isEnabled(Control::AdvancedAudioToggle));
        // The toggle for the advanced audio panel is now locked, so the model asks its listeners
        // to close the panel, and does so once.
        EXPECT_EQ(listener.panelCloses, 1);

        model.toggleByUser(silencer, false);
        EXPECT_TRUE(model.isEnabled(other));
        EXPECT_TRUE(model.isEnabled(Slider::AudioQuality));
        EXPECT_TRUE(model.isEnabled(Slider::Volume));
        EXPECT_TRUE(model.isEnabled(Switch::Live));
        EXPECT_TRUE(model.isEnabled(Switch::VolNorm));
        EXPECT_TRUE(model.isEnabled(Control::AdvancedAudioToggle));
        EXPECT_EQ(listener.saves, 2);
    }
}

// A reload runs the no-audio handling and then the audio copy handling; the switch that is on
// must stay usable, or the user could never turn it off again.
TEST(SettingsModel, ReloadedSilencingSwitchCanStillBeTurnedOff) {
    SettingsModel model;
    model.setSwitch(Switch::NoAudio, true);
    // NoAudio locks AudioCopy here. AudioCopy is off, so its own handling, which runs next, must
    // neither free itself nor lock NoAudio.
    model.runToggleHandling(Switch::NoAudio);
    model.runToggleHandling(Switch::AudioCopy);
    EXPECT_TRUE(model.isEnabled(Switch::NoAudio));
    EXPECT_FALSE(model.isEnabled(Switch::AudioCopy));

    model.setSwitch(Switch::AudioCopy, true); // a settings file with both on
    // With both on, neither handling may lock the other switch, and AudioCopy, locked a moment
    // ago, has to become usable again. A silencing switch thus locks its counterpart only while
    // that one is off.
    model.runToggleHandling(Switch::NoAudio);
    model.runToggleHandling(Switch::AudioCopy);
    EXPECT_TRUE(model.isEnabled(Switch::NoAudio));
    EXPECT_TRUE(model.isEnabled(Switch::AudioCopy));
}

TEST(SettingsModel, VideoCopyLocksTheVideoControlsAndFreesThemAgain) {
    SettingsModel model;
    // This device brings its own locks on FramerateOverride, XviD and the audio quality, which
    // shows how VideoCopy treats locks it did not set. The two ASSERTs make sure they are in place
    // first.
    model.setDevice("iRiver H340");
    model.applyDeviceUpdate();
    ASSERT_FALSE(model.isEnabled(Switch::FramerateOverride));
    ASSERT_FALSE(model.isEnabled(Switch::XviD));

    model.toggleByUser(Switch::VideoCopy, true);
    for (Slider s : {Slider::VideoQuality, Slider::Brightness, Slider::Colours, Slider::Contrast})
        EXPECT_FALSE(model.isEnabled(s));
    for (Control c : {Control::ResizeButton, Control::CroppingButton, Control::SubtitlesButton})
        EXPECT_FALSE(model.isEnabled(c));
    for (Switch s : {Switch::BFrames, Switch::TwoPass, Switch::Deinterlace, Switch::VHQ,
                     Switch::FramerateOverride, Switch::IVTC, Switch::XviD})
        EXPECT_FALSE(model.isEnabled(s));
    EXPECT_FALSE(model.isEnabled(Slider::AudioQuality)) << "the device's lock stays";

    model.toggleByUser(Switch::VideoCopy, false);
    // The device had locked these two before VideoCopy was chosen. Turning it off enables them all
    // the same; the earlier locks are not restored.
    EXPECT_TRUE(model.isEnabled(Switch::FramerateOverride));
    EXPECT_TRUE(model.isEnabled(Switch::XviD));
    EXPECT_TRUE(model.isEnabled(Slider::VideoQuality));
    EXPECT_TRUE(model.isEnabled(Control::CroppingButton));
}

TEST(SettingsModel, FramerateFieldEdits) {
    SettingsModel model;
    model.setFramerateFieldText("25,5");
    EXPECT_EQ(model.framerate(), "25.5");
    // Eight characters are the longest text the field accepts. The comma counts as one of them,
    // and it becomes a dot in the rate.
    model.setFramerateFieldText("25,55555");
    EXPECT_EQ(model.framerate(), "25.55555");
    model.setFramerateFieldText("25,555555"); // a ninth character undoes the edit
    // The undo copies the rate into the field, not the previous text, so the comma typed before
    // comes back as a dot.
    EXPECT_EQ(model.framerateFieldText(), "25.55555");
    EXPECT_EQ(model.framerate(), "25.55555");

    model.setFramerate("29.9700299"); // too long to go back into the field: no endless loop
    // Nine characters are refused, and the undo puts in the ten-character rate, which the length
    // rule would refuse in turn.
    model.setFramerateFieldText("123456789");
    EXPECT_EQ(model.framerateFieldText(), "29.9700299");
}

TEST(SettingsModel, IvtcForcesTheFrameRate) {
    SettingsModel model;
    model.setSourceFrameRate(QStringLiteral("25.000"));
    model.toggleByUser(Switch::IVTC, true);
    EXPECT_TRUE(model.isOn(Switch::FramerateOverride));
    EXPECT_FALSE(model.isEnabled(Switch::FramerateOverride));
    EXPECT_TRUE(model.isFramerateFieldVisible());
    // The override and its field are on and visible but locked, so the user sees the forced rate
    // and cannot change it.
    EXPECT_FALSE(model.isEnabled(Control::FramerateField));
    EXPECT_EQ(model.framerate(), "23.976");
    // Disabling the field does not block the setter, so the edit handling itself has to put 23.976
    // back while IVTC is on.
    model.setFramerateFieldText("30");
    EXPECT_EQ(model.framerateFieldText(), "23.976");
    EXPECT_EQ(model.framerate(), "23.976");

    // The override's handling puts the source rate in first; the field then becomes 23.976.
    model.toggleByUser(Switch::IVTC, false);
    EXPECT_FALSE(model.isOn(Switch::FramerateOverride));
    EXPECT_TRUE(model.isEnabled(Switch::FramerateOverride));
    EXPECT_FALSE(model.isFramerateFieldVisible());
    EXPECT_TRUE(model.isEnabled(Control::FramerateField));
    EXPECT_EQ(model.framerateFieldText(), "23.976");
    EXPECT_EQ(model.framerate(), "23.976");
}

TEST(SettingsModel, OverrideOffPutsTheSourceRateIntoTheField) {
    SettingsModel model;
    model.toggleByUser(Switch::FramerateOverride, true);
    EXPECT_TRUE(model.isFramerateFieldVisible());
    model.toggleByUser(Switch::FramerateOverride, false);
    EXPECT_EQ(model.framerateFieldText(), "20,00000") << "no source chosen";
    model.setSourceFrameRate(QStringLiteral("29.970"));
    // The override is off already. A toggle runs its handling even when the state does not change,
    // unlike a slider set to its old position, and that is how the new source rate gets into the
    // field.
    model.toggleByUser(Switch::FramerateOverride, false);
    EXPECT_EQ(model.framerateFieldText(), "29.970");
    EXPECT_EQ(model.framerate(), "29.970");
}

TEST(SettingsModel, DeviceUpdateBringsTheOutputSizeToTheDevice) {
    struct Case {
        const char* device;
        const char* vidL;
        const char* vidH;
        const char* newL;
        const char* newH;
        int lMax, hMax;
    };
    // The width goes to the device's maximum, upwards as well as downwards, and the height follows
    // in proportion: 136 * 220 / 320 = 93.5, rounded to 94, and 240 * 512 / 320 = 384. A width of
    // 0 or a height that is no number has no shape to keep, so both maxima are taken.
    const Case cases[] = {
        {"VGA (e800)", "320", "240", "640", "480", 640, 480},
        {"Smartphone", "320", "136", "220", "94", 220, 176}, // 93.5 kept to its shape
        {"PDA", "640", "480", "320", "240", 320, 240},
        {"Generic screen", "320", "240", "512", "384", 512, 384},
        {"Archos AV400 series", "0", "abc", "720", "576", 720, 576}, // unusable size: the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        SettingsModel model;
        model.setDevice(c.device);
        model.setVidL(c.vidL);
        model.setVidH(c.vidH);
        model.applyDeviceUpdate();
        EXPECT_EQ(model.vidL(), c.newL);
        EXPECT_EQ(model.vidH(), c.newH);
        // hauteur holds a height apart from vidH, and the update has to bring both to the same
        // value.
        EXPECT_EQ(model.hauteur(), c.newH);
        EXPECT_EQ(model.lMax(), c.lMax);
        EXPECT_EQ(model.hMax(), c.hMax);
    }
}

TEST(SettingsModel, DeviceUpdateAppliesTheWidthPresets) {
    struct Case {
        const char* device;
        int videoMax, video, audioMax, audio;
        bool framerateOverride;
        double coeff;
    };
    // A preset such as 80 fits only once the maximum has risen above the starting 20, so the
    // limits have to be applied before the positions. A name the model does not know ends with the
    // same values as the Smartphone.
    const Case cases[] = {
        {"Archos AV400 series", 199, 80, 9, 7, false, 2.2},
        {"VGA (e800)", 199, 80, 9, 7, false, 2.0},
        {"PC", 199, 50, 9, 6, false, 1.0},
        {"Gemsoc Media Jukebox", 36, 20, 9, 6, true, 1.1},
        {"Tungsten T3", 36, 12, 6, 1, false, 1.5},
        {"iRiver H340", 20, 12, 7, 7, true, 0.69},
        {"Smartphone", 20, 12, 6, 1, false, 1.0},
        {"Unknown thing", 20, 12, 6, 1, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        SettingsModel model;
        // Turned on so that a false in the table proves that an update switched the override off,
        // not that it was off from the start.
        model.toggleByUser(Switch::FramerateOverride, true);
        model.applyDeviceUpdate(); // from the default device first, as at start-up
        model.setDevice(c.device);
        model.applyDeviceUpdate();
        EXPECT_EQ(model.maximum(Slider::VideoQuality), c.videoMax);
        EXPECT_EQ(model.value(Slider::VideoQuality), c.video);
        EXPECT_EQ(model.maximum(Slider::AudioQuality), c.audioMax);
        EXPECT_EQ(model.value(Slider::AudioQuality), c.audio);
        EXPECT_EQ(model.isOn(Switch::FramerateOverride), c.framerateOverride);
        EXPECT_EQ(model.isFramerateFieldVisible(), c.framerateOverride);
        EXPECT_DOUBLE_EQ(model.coeff(), c.coeff);
    }
}

TEST(SettingsModel, DeviceUpdateForIriverH340) {
    SettingsModel model;
    model.setDevice("iRiver H340");
    model.applyDeviceUpdate();
    EXPECT_TRUE(model.isOn(Switch::FramerateOverride));
    EXPECT_FALSE(model.isEnabled(Switch::FramerateOverride));
    EXPECT_FALSE(model.isEnabled(Control::FramerateField));
    EXPECT_EQ(model.framerateFieldText(), "10.000");
    EXPECT_EQ(model.framerate(), "10.000");
    // A locked switch still holds a forced value: XviD on, BFrames off, and neither can be changed
    // by the user.
    EXPECT_TRUE(model.isOn(Switch::XviD));
    EXPECT_FALSE(model.isEnabled(Switch::XviD));
    EXPECT_FALSE(model.isOn(Switch::BFrames));
    EXPECT_FALSE(model.isEnabled(Switch::BFrames));
    EXPECT_FALSE(model.isEnabled(Slider::AudioQuality));
    EXPECT_FALSE(model.isEnabled(Control::AdvancedAudioToggle));
    // These texts belong to audio position 7, 128 kbps Stereo. The preset applies although its
    // slider is locked, so a lock does not stop the model from moving a control.
    EXPECT_EQ(model.channelText(), "Stereo");
    EXPECT_EQ(model.audioBitrateText(), "128");
}

TEST(SettingsModel, DeviceUpdatePresetsResetWhatTheUserMoved) {
    SettingsModel model;
    model.setDevice("PC");
    model.applyDeviceUpdate();
    // Index 0 stands for 256 kbps. Setting position 6 again through setValue would leave that
    // bitrate alone, because the position does not change, so the device update has to run the
    // handling itself to get back to 96.
    model.setValue(Slider::AudioBitrate, 0);
    model.setValue(Slider::Brightness, 50);
    model.applyDeviceUpdate(); // audio position stays 6, but its handling runs again
    EXPECT_EQ(model.audioBitrateText(), "96");
    // The PC preset does not touch brightness, while the one for the Archos AV300 series below
    // resets it to 0.
    EXPECT_EQ(model.value(Slider::Brightness), 50);

    model.setDevice("Archos AV300 series");
    model.applyDeviceUpdate();
    EXPECT_EQ(model.value(Slider::Brightness), 0);
    EXPECT_EQ(model.value(Slider::Colours), 36);
    EXPECT_FALSE(model.isOn(Switch::BFrames));
    EXPECT_FALSE(model.isEnabled(Switch::BFrames));
}

TEST(SettingsModel, DeviceUpdateForIriverPmp100FreesAndEmptiesTheField) {
    SettingsModel model;
    // The iRiver H340 leaves locks on the override, its field, XviD and BFrames. They stay in the
    // model when the name changes, so the next device's update has to release each of them.
    model.setDevice("iRiver H340");
    model.applyDeviceUpdate();
    model.setDevice("iRiver PMP100");
    model.applyDeviceUpdate();
    EXPECT_FALSE(model.isOn(Switch::FramerateOverride));
    EXPECT_TRUE(model.isEnabled(Switch::FramerateOverride));
    EXPECT_TRUE(model.isEnabled(Control::FramerateField));
    EXPECT_FALSE(model.isFramerateFieldVisible());
    EXPECT_EQ(model.framerateFieldText(), "");
    EXPECT_FALSE(model.isOn(Switch::XviD));
    EXPECT_TRUE(model.isEnabled(Switch::XviD));
    EXPECT_TRUE(model.isEnabled(Switch::BFrames));
}

TEST(SettingsModel, OrientationRule) {
    struct Case {
        const char* device;
        const char* orientation;
        const char* newDevice;
        const char* newOrientation;
    };
    // An unknown orientation such as Upside becomes Normal. Some device names are replaced as
    // well: PDA-VGA by VGA (e800), Generic screen by PC and an unknown one by PDA, while a valid
    // orientation survives the change. applyDeviceUpdate does accept Generic screen, with limits
    // of 512x384, so the result depends on which of the two calls comes first.
    const Case cases[] = {
        {"PDA", "Droite", "PDA", "Droite"},
        {"Smartphone", "Gauche", "Smartphone", "Gauche"},
        {"Tungsten T3", "Upside", "Tungsten T3", "Normal"},
        {"PDA-VGA", "", "VGA (e800)", "Normal"},
        {"PC", "Droite", "PC", "Droite"},
        {"Generic screen", "Gauche", "PC", "Gauche"},
        {"No such device", "Gauche", "PDA", "Gauche"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        SettingsModel model;
        model.setDevice(c.device);
        model.setOrientation(c.orientation);
        model.updateOrientation();
        EXPECT_EQ(model.device(), c.newDevice);
        EXPECT_EQ(model.orientation(), c.newOrientation);
    }
    EXPECT_EQ(nextOrientation("Normal"), "Droite");
    // Three steps lead back to the start, so the orientations form a ring of three.
    EXPECT_EQ(nextOrientation(nextOrientation(nextOrientation("Normal"))), "Normal");
}

TEST(SettingsModel, EncodeContextCarriesTheCurrentSettings) {
    SettingsModel model;
    model.setDevice("Smartphone");
    model.setOrientation("Gauche");
    // toggleByUser rather than setSwitch, so that the forced VHQ is part of the switches handed
    // over; the check on VHQ below depends on it.
    model.toggleByUser(Switch::TwoPass, true);
    model.setFramerateFieldText("12,5");
    model.setFontFile("/usr/share/fonts/a.ttf");
    model.setSubtitleEncoding("utf8");
    model.setSubSize("4");
    const EncodeContext context = model.toEncodeContext();
    EXPECT_EQ(context.device, "Smartphone");
    EXPECT_EQ(context.orientation, "Gauche");
    EXPECT_EQ(context.switches, model.switches());
    EXPECT_TRUE(context.switches[Switch::VHQ]);
    // The context receives the converted rate, so the comma typed into the field arrives as a dot.
    EXPECT_EQ(context.framerate, "12.5");
    EXPECT_EQ(context.fontFile, "/usr/share/fonts/a.ttf");
    EXPECT_EQ(context.encoding, "utf8");
    EXPECT_EQ(context.subSize, "4");
}
