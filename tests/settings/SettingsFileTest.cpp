/*
 * Checks how settings travel between a SettingsModel and an INI-style file, and how IniDocument
 * parses and rewrites the bytes underneath. writeSettingsFile puts the model's values into two
 * sections and keeps foreign lines; ReadConfig takes them back, fills gaps with defaults, clamps
 * slider positions and runs the handling of switches, which can ask for a save. Because that
 * handling reacts to what the model already holds, several tests depend on the order of loading or
 * on state left from before. Tests that need a real file use the fixture and its temporary
 * directory.
 */
#include "settings/SettingsFile.h"

#include "platform/ValueStore.h"
#include "settings/IniDocument.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vireo;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty directory, and
// QTemporaryDir deletes it with its files afterwards.
class SettingsFileFixture : public ::testing::Test {
  protected:
    QString path(const char* name = "Settings_Vireo.vrx") const { return dir.filePath(name); }

    // The file is opened without QIODevice::Text, so the bytes reach the disk unchanged and a test
    // controls its line ends exactly. A failing ASSERT leaves this helper only; the test that
    // called it goes on.
    void writeBytes(const QByteArray& bytes, const char* name = "Settings_Vireo.vrx") const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as empty bytes, so it shows up as a failed comparison in
    // the caller.
    QByteArray readBytes(const char* name = "Settings_Vireo.vrx") const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// The model as a newly loaded file should leave it, field by field.
void expectFileDefaults(const SettingsModel& model) {
    // These defaults are not the values of a new model: a key absent from the file gives VHQ on
    // and VolNorm off, brightness 16 instead of 6 and colours 42 instead of 36.
    for (const SwitchInfo& info : switchTable())
        EXPECT_EQ(model.isOn(info.id), info.id == Switch::VHQ) << info.fileKey;
    EXPECT_EQ(model.framerateFieldText(), "25.000");
    EXPECT_EQ(model.framerate(), "25.000");
    EXPECT_EQ(model.value(Slider::VideoQuality), 12);
    EXPECT_EQ(model.value(Slider::AudioQuality), 1);
    EXPECT_EQ(model.value(Slider::SampleRate), 5);
    EXPECT_EQ(model.value(Slider::AudioBitrate), 58);
    EXPECT_EQ(model.value(Slider::Channels), 100);
    EXPECT_EQ(model.value(Slider::Brightness), 16);
    EXPECT_EQ(model.value(Slider::Colours), 42);
    EXPECT_EQ(model.value(Slider::Volume), 0);
    // The size has no fixed default; it becomes the largest the model allows at that moment.
    EXPECT_EQ(model.vidL(), QString::number(model.lMax()));
    EXPECT_EQ(model.vidH(), QString::number(model.hMax()));
}

} // namespace

// The extension is looked for in the last part of the path: the dot in /home/u.v/mine belongs to a
// directory, so .vrx is added, while a name ending in .ini stays as given.
TEST(SettingsFileName, ExtensionIsAddedOnlyWhenMissing) {
    const struct {
        const char* given;
        const char* saved;
    } cases[] = {
        {"/home/u/mine", "/home/u/mine.vrx"},
        {"/home/u/mine.vrx", "/home/u/mine.vrx"},
        {"/home/u/mine.ini", "/home/u/mine.ini"},
        {"/home/u.v/mine", "/home/u.v/mine.vrx"},
        {"mine", "mine.vrx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withSettingsExtension(c.given), c.saved) << c.given;
}

TEST_F(SettingsFileFixture, NewFileHoldsEveryKeyInOrder) {
    SettingsModel model;
    ASSERT_TRUE(writeSettingsFile(model, path()));
    // Framerate is the override switch and FPS the text of the field, which is why a 0 stands near
    // 20,00000. Colours are stored as Saturation and the volume as Sound. The bytes are compared
    // whole, so key order, spelling and CRLF line ends are all part of what must stay stable.
    const QByteArray expected = "[Options]\r\n"
                                "VideoQuality=12\r\n"
                                "AudioQuality=1\r\n"
                                "AudioFrequency=5\r\n"
                                "AudioBitrate=58\r\n"
                                "AudioChannels=100\r\n"
                                "Brightness=6\r\n"
                                "Saturation=36\r\n"
                                "Sound=0\r\n"
                                "VidL=320\r\n"
                                "VidH=240\r\n"
                                "\r\n"
                                "[AdvancedOptions]\r\n"
                                "Device=Archos AV300 series\r\n"
                                "Orientation=Normal\r\n"
                                "2pass=0\r\n"
                                "Deinterlace=0\r\n"
                                "VHQ=0\r\n"
                                "DirectAudioStreamCopy=0\r\n"
                                "DirectVideoStreamCopy=0\r\n"
                                "NoAudio=0\r\n"
                                "Framerate=0\r\n"
                                "FPS=20,00000\r\n"
                                "IVTC=0\r\n"
                                "BFrames=0\r\n"
                                "XviD=0\r\n"
                                "volnorm=1\r\n"
                                "live=0\r\n";
    EXPECT_EQ(readBytes(), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Settings_Vireo.vrx"})
        << "no temporary file left behind";
}

TEST_F(SettingsFileFixture, EveryKeyRoundTrips) {
    SettingsModel saved;
    saved.setDevice("Tungsten T3");
    saved.setOrientation("Gauche");
    // setValue clamps to the current maximum, so the limit has to rise first; with the starting
    // maximum of 20, the 33 would be held as 20.
    saved.setMaximum(Slider::VideoQuality, 36);
    saved.setValue(Slider::VideoQuality, 33);
    saved.setMaximum(Slider::AudioQuality, 9);
    saved.setValue(Slider::AudioQuality, 5);
    saved.setValue(Slider::SampleRate, 7);
    saved.setValue(Slider::AudioBitrate, 3);
    saved.setValue(Slider::Channels, 9999);
    saved.setValue(Slider::Brightness, 77);
    saved.setValue(Slider::Colours, 1);
    saved.setValue(Slider::Volume, 250);
    saved.setVidL("480");
    saved.setVidH("272");
    saved.setFramerateFieldText("29,97");
    // Two sets of switches that the loading handling leaves as they are (2-pass needs VHQ, IVTC
    // the override); between them every switch is on once.
    for (Switch id : {Switch::TwoPass, Switch::VHQ, Switch::Deinterlace, Switch::VideoCopy,
                      Switch::BFrames, Switch::XviD, Switch::Live})
        saved.setSwitch(id, true);
    // VolNorm is on in a new model, so it has to be cleared here for the inverse set further down
    // to turn it on.
    saved.setSwitch(Switch::VolNorm, false);
    ASSERT_TRUE(writeSettingsFile(saved, path()));

    SettingsModel loaded;
    // ReadConfig does not raise the limits for the device it loads, so without these two lines the
    // 33 would come back as 20.
    loaded.setMaximum(Slider::VideoQuality, 36);
    loaded.setMaximum(Slider::AudioQuality, 9);
    ReadConfig(loaded, path());
    EXPECT_EQ(loaded.device(), "Tungsten T3");
    EXPECT_EQ(loaded.orientation(), "Gauche");
    for (Slider s :
         {Slider::VideoQuality, Slider::AudioQuality, Slider::SampleRate, Slider::AudioBitrate,
          Slider::Channels, Slider::Brightness, Slider::Colours, Slider::Volume})
        EXPECT_EQ(loaded.value(s), saved.value(s)) << int(s);
    EXPECT_EQ(loaded.vidL(), "480");
    EXPECT_EQ(loaded.vidH(), "272");
    // The field keeps the comma as typed, while the rate derived from it uses a dot.
    EXPECT_EQ(loaded.framerateFieldText(), "29,97");
    EXPECT_EQ(loaded.framerate(), "29.97");
    EXPECT_EQ(loaded.switches(), saved.switches());
    EXPECT_FALSE(loaded.isEnabled(Switch::VHQ)) << "2-pass handling ran";

    // Loading the opposite set into the same model shows that a load also turns off switches that
    // were on before it.
    SettingsModel inverse;
    for (const SwitchInfo& info : switchTable())
        inverse.setSwitch(info.id, !saved.isOn(info.id));
    ASSERT_TRUE(writeSettingsFile(inverse, path()));
    ReadConfig(loaded, path());
    EXPECT_EQ(loaded.switches(), inverse.switches());
    EXPECT_TRUE(loaded.isOn(Switch::FramerateOverride));
}

TEST_F(SettingsFileFixture, VideoCopyOnAudioCopyOff) {
    SettingsModel saved;
    saved.setSwitch(Switch::VideoCopy, true);
    ASSERT_TRUE(writeSettingsFile(saved, path()));
    const QByteArray bytes = readBytes();
    EXPECT_TRUE(bytes.contains("\r\nDirectVideoStreamCopy=1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nDirectAudioStreamCopy=0\r\n"));

    SettingsModel loaded;
    // AudioCopy is on before the load, so a loader that skipped zeros or mixed up the two copy
    // keys would leave it on.
    loaded.setSwitch(Switch::AudioCopy, true);
    ReadConfig(loaded, path());
    EXPECT_TRUE(loaded.isOn(Switch::VideoCopy));
    EXPECT_FALSE(loaded.isOn(Switch::AudioCopy));
    EXPECT_TRUE(loaded.isEnabled(Switch::AudioCopy));
}

TEST_F(SettingsFileFixture, OnlyTheDeviceGivesEveryDefault) {
    writeBytes("[AdvancedOptions]\r\nDevice=iRiver H340\r\n");
    SettingsModel model;
    // Gives the model the limits of its starting device, so that the lMax check can tell whether
    // loading replaced them.
    model.applyDeviceUpdate();
    model.setSwitch(Switch::NoAudio, true);
    // While IVTC is on, an edit of the field is forced back to 23.976. The load writes the field
    // text before it clears this switch, so the default 25.000 does not stick here, though it does
    // in the fresh model below.
    model.setSwitch(Switch::IVTC, true);
    model.setValue(Slider::Volume, 100);
    ReadConfig(model, path());
    EXPECT_EQ(model.device(), "iRiver H340");
    EXPECT_EQ(model.orientation(), "Normal");
    EXPECT_EQ(model.lMax(), 640) << "the device update did not run";
    EXPECT_EQ(model.framerateFieldText(), "23.976")
        << "the field's handling saw IVTC still on from before the load";
    // A device update for the iRiver H340 would switch XviD on and set the rate to 10.000.
    // expectFileDefaults wants XviD off and 25.000, so loading may take over the name but must not
    // run that update.
    SettingsModel fresh;
    fresh.applyDeviceUpdate();
    ReadConfig(fresh, path());
    expectFileDefaults(fresh);
}

TEST_F(SettingsFileFixture, AnEmptyOrMissingFileGivesTheDefaultsAndDevicePda) {
    SettingsModel model;
    // A missing file is no error: the keys fall back to their defaults, and the device becomes
    // PDA, not the Archos AV300 series that a new model starts with.
    ReadConfig(model, path("missing.vrx"));
    EXPECT_EQ(model.device(), "PDA");
    expectFileDefaults(model);
}

TEST_F(SettingsFileFixture, PositionsAreClampedIntoTheCurrentRanges) {
    // Numbers that parse but lie out of range move to the nearest limit, even the largest 32-bit
    // int: 150 becomes 20, -4 becomes 1 and 9999 becomes 360.
    writeBytes("[Options]\r\nVideoQuality=150\r\nAudioQuality=-4\r\nSound=9999\r\n"
               "AudioBitrate=2147483647\r\n");
    SettingsModel model;
    ReadConfig(model, path());
    EXPECT_EQ(model.value(Slider::VideoQuality), 20);
    EXPECT_EQ(model.value(Slider::AudioQuality), 1);
    EXPECT_EQ(model.value(Slider::Volume), 360);
    EXPECT_EQ(model.value(Slider::AudioBitrate), 60);
}

TEST_F(SettingsFileFixture, SlidersLoadInOrderWithTheirHandling) {
    // The audio row applies first, then the file's own indices replace its values; the channel
    // toggle position changed once, so the row's "Stereo" flips once.
    writeBytes("[Options]\nAudioQuality=4\nAudioFrequency=0\nAudioBitrate=40\nAudioChannels=7\n");
    SettingsModel model;
    ReadConfig(model, path());
    // Row 4 alone would give 44100 Hz, 64 kbps and Stereo. Index 0 then turns the rate into
    // Original, index 40 the bitrate into 96, and the move of the toggle from 100 to 7 the
    // channels into Mono.
    EXPECT_EQ(model.value(Slider::AudioQuality), 4);
    EXPECT_EQ(model.sampleRateText(), "Original");
    EXPECT_EQ(model.audioBitrateText(), "96");
    EXPECT_EQ(model.channelText(), "Mono");
}

TEST_F(SettingsFileFixture, ValuesThatAreNoIntegersGiveTheDefault) {
    // A value must be a whole decimal number; blanks around it, a pair of quotes or a plus sign
    // are allowed. 7abc is not cut down to 7, and the long run of nines overflows and gives the
    // default 12, not the slider's limit of 20. For a switch, a number other than zero means on,
    // so -3 does too, while yes falls back to off.
    const struct {
        const char* line;
        int videoQuality;
        bool twoPass;
    } cases[] = {
        {"VideoQuality=7", 7, false},
        {"videoquality = 7 ", 7, false},
        {"VideoQuality=\"7\"", 7, false},
        {"VideoQuality=+7", 7, false},
        {"VideoQuality=7abc", 12, false},
        {"VideoQuality=", 12, false},
        {"VideoQuality=0x7", 12, false},
        {"VideoQuality=99999999999999999999", 12, false},
        {"2pass=1", 12, true},
        {"2pass=-3", 12, true},
        {"2pass=yes", 12, false},
        {"2pass=0", 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The capitals in [OPTIONS] also check that section names match regardless of case.
        const QByteArray section =
            QByteArray(c.line).startsWith("2pass") ? "[AdvancedOptions]" : "[OPTIONS]";
        writeBytes(section + "\r\n" + c.line + "\r\n");
        SettingsModel model;
        ReadConfig(model, path());
        EXPECT_EQ(model.value(Slider::VideoQuality), c.videoQuality);
        EXPECT_EQ(model.isOn(Switch::TwoPass), c.twoPass);
    }
}

TEST_F(SettingsFileFixture, AfterLoadingTheStoredDeviceIsTheFilesDevice) {
    ValueStore store(dir.filePath("values.reg"));
    // The store starts with another device so that a save made too early would show. Loading runs
    // switch handling that emits saveRequested, and each signal copies the model into the store,
    // so the last one has to come after the device and the orientation are in the model.
    ASSERT_TRUE(store.writeString(kSettingsKey, "Device", "PDA"));
    SettingsModel model;
    QObject::connect(&model, &SettingsModel::saveRequested, [&] { SaveConfig(model, store); });
    writeBytes("[AdvancedOptions]\r\nDevice=Smartphone\r\nOrientation=Droite\r\n");
    ReadConfig(model, path());
    EXPECT_EQ(store.readString(kSettingsKey, "Device"), "Smartphone");
    EXPECT_EQ(store.readString(kSettingsKey, "Orientation"), "Droite");
}

TEST_F(SettingsFileFixture, RewritingKeepsEverythingElse) {
    // The input mixes LF and CRLF, repeats [Options], has a Device key in a foreign section and
    // ends without a line break, so that each of these has to come through the rewrite correctly.
    const QByteArray original = "\xEF\xBB\xBF; my settings\n"
                                "stray line before any section\n"
                                "[Options]\n"
                                "videoquality=3\n"
                                "Comment=keep = me\n"
                                "\n"
                                "[Other]\n"
                                "Device=not this one\n"
                                "[AdvancedOptions]\r\n"
                                "  Device = Old device  \r\n"
                                "Extra=1\r\n"
                                "\r\n"
                                "[Options]\n"
                                "VidL=999\n"
                                "tail without line end";
    writeBytes(original);
    SettingsModel model;
    model.setValue(Slider::VideoQuality, 9);
    ASSERT_TRUE(writeSettingsFile(model, path()));
    // Known keys are replaced where they stand, in the standard spelling and without blanks, so
    // videoquality=3 becomes VideoQuality=9. Missing keys go after the last filled line of their
    // section, before its blank line. The second [Options] and the Device in [Other] keep their
    // contents. Line ends become CRLF, and the last line gains one.
    const QByteArray expected = "\xEF\xBB\xBF; my settings\r\n"
                                "stray line before any section\r\n"
                                "[Options]\r\n"
                                "VideoQuality=9\r\n"
                                "Comment=keep = me\r\n"
                                "AudioQuality=1\r\n"
                                "AudioFrequency=5\r\n"
                                "AudioBitrate=58\r\n"
                                "AudioChannels=100\r\n"
                                "Brightness=6\r\n"
                                "Saturation=36\r\n"
                                "Sound=0\r\n"
                                "VidL=320\r\n"
                                "VidH=240\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "Device=not this one\r\n"
                                "[AdvancedOptions]\r\n"
                                "Device=Archos AV300 series\r\n"
                                "Extra=1\r\n"
                                "Orientation=Normal\r\n"
                                "2pass=0\r\n"
                                "Deinterlace=0\r\n"
                                "VHQ=0\r\n"
                                "DirectAudioStreamCopy=0\r\n"
                                "DirectVideoStreamCopy=0\r\n"
                                "NoAudio=0\r\n"
                                "Framerate=0\r\n"
                                "FPS=20,00000\r\n"
                                "IVTC=0\r\n"
                                "BFrames=0\r\n"
                                "XviD=0\r\n"
                                "volnorm=1\r\n"
                                "live=0\r\n"
                                "\r\n"
                                "[Options]\r\n"
                                "VidL=999\r\n"
                                "tail without line end\r\n";
    EXPECT_EQ(readBytes(), expected);

    // Writing again changes nothing.
    ASSERT_TRUE(writeSettingsFile(model, path()));
    // The keys now exist, so they are replaced in place and none is appended a second time.
    EXPECT_EQ(readBytes(), expected);
}

TEST_F(SettingsFileFixture, ValuesCannotBreakIntoNewLines) {
    SettingsModel model;
    // Orientation is free text, so a line break in it could open a second [Options] section with
    // its own VideoQuality.
    model.setOrientation("Normal\r\n[Options]\r\nVideoQuality=20");
    ASSERT_TRUE(writeSettingsFile(model, path()));
    SettingsModel loaded;
    ReadConfig(loaded, path());
    EXPECT_EQ(loaded.value(Slider::VideoQuality), 12);
    // The leading newline limits the count to line starts; the same words inside the Orientation
    // value would not count.
    EXPECT_EQ(readBytes().count("\nVideoQuality="), 1);
}

// Section and key names are trimmed and compared without regard to case. nullopt means that no
// such key was found, which is kept apart from a key with an empty value. An unpaired quote stays
// part of the value, and in [A]] the second bracket ends the name, which is then A].
TEST(IniDocument, ReadsAsProfileFilesDo) {
    const struct {
        const char* content;
        const char* section;
        const char* key;
        std::optional<QString> value;
    } cases[] = {
        {"[A]\nk=v", "A", "k", "v"},
        {"[A]\nk=1\nk=2\n", "A", "k", "1"},                    // the first key counts
        {"[A]\nk=1\n[A]\nk=2\nj=3\n", "A", "j", std::nullopt}, // so does the first section
        {"[A]\nk=a=b\n", "A", "k", "a=b"},
        {"  [ a ]  \r\n  K  =  v w  \r\n", "A", "k", "v w"},
        {"[A]\nk='v'\n", "A", "k", "v"},
        {"[A]\nk=\"v\n", "A", "k", "\"v"},
        {"[A]\nk\n", "A", "k", std::nullopt},
        {"k=v\n", "A", "k", std::nullopt},
        {"[A\nk=v\n", "A", "k", std::nullopt},
        {"[A]]\nk=v\n", "A]", "k", "v"},
        {"\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"[A]\n=v\nk=\n", "A", "k", ""},
        {"[A]\rk=v\r", "A", "k", std::nullopt}, // a lone CR ends no line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(IniDocument(c.content).value(c.section, c.key), c.value);
    }
}

TEST(IniDocument, TakesAnyBytes) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(20240601);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < 50; ++i) {
        // bounded excludes its upper end: lengths run from 1 to 4095, and the bytes below from 0
        // to 255.
        QByteArray bytes(random.bounded(1, 4096), '\0');
        for (char& c : bytes)
            c = char(random.bounded(256));
        inputs.push_back(bytes);
    }
    // Mostly line-shaped garbage, to reach the section and key paths.
    for (int i = 0; i < 50; ++i) {
        QByteArray bytes;
        // The zero byte needs the form with a length, because a QByteArray made from a literal
        // ends at the first zero byte and would be empty.
        const QByteArray pieces[] = {"[",
                                     "]",
                                     "=",
                                     "\n",
                                     "\r",
                                     "\r\n",
                                     "Options",
                                     "AdvancedOptions",
                                     "VidL",
                                     "Device",
                                     "\"",
                                     "'",
                                     " ",
                                     QByteArray(1, '\0'),
                                     "\xEF\xBB\xBF",
                                     "\xFF"};
        for (int n = random.bounded(1, 200); n > 0; --n)
            bytes += pieces[random.bounded(int(std::size(pieces)))];
        inputs.push_back(bytes);
    }
    // One 8 MiB line, an 8 MiB number, about a million empty lines and 65536 opening brackets test
    // size rather than syntax: work that grows with the square of the input, or recursion per
    // character, would show here.
    inputs.push_back(QByteArray(8 << 20, 'x'));
    inputs.push_back("[Options]\nVideoQuality=" + QByteArray(8 << 20, '7') + "\n");
    inputs.push_back(QByteArray(1 << 20, '\n'));
    inputs.push_back(QByteArray(1 << 16, '['));

    for (const QByteArray& bytes : inputs) {
        IniDocument document(bytes);
        // The result is ignored, since garbage may happen to hold a value; the lookup just has to
        // return.
        document.value("Options", "VideoQuality");
        document.setValue("Options", "VideoQuality", "5");
        document.setValue("AdvancedOptions", "Device", "PDA");
        // Parsing the output again shows that the new values are the ones found, even where the
        // garbage already held such sections, duplicate keys or broken headers.
        const IniDocument reread(document.toBytes());
        EXPECT_EQ(reread.value("Options", "VideoQuality"), "5");
        EXPECT_EQ(reread.value("AdvancedOptions", "Device"), "PDA");
    }
}

TEST_F(SettingsFileFixture, GarbageFilesLoadDefaultsAndSurviveRewriting) {
    // The first input needs its explicit length because it contains zero bytes, where the string
    // constructor would stop. In the last one the keys stand before any section header, so neither
    // the 3 nor PC may be picked up.
    const QByteArray inputs[] = {
        QByteArray("\x00\x01\x02[Options\x00]\nVideoQuality=\x00 5\n", 30),
        QByteArray(1 << 20, '\xFF'),
        "[Options]\nVideoQuality=" + QByteArray(1 << 22, '9') + "\n",
        "no sections at all\nVideoQuality=3\nDevice=PC\n",
    };
    for (const QByteArray& bytes : inputs) {
        writeBytes(bytes);
        SettingsModel model;
        ReadConfig(model, path());
        EXPECT_EQ(model.value(Slider::VideoQuality), 12);
        EXPECT_EQ(model.device(), "PDA");
        ASSERT_TRUE(writeSettingsFile(model, path()));
        // None of the inputs has an [AdvancedOptions] section, so the rewrite has to create it,
        // with Device first under the header.
        EXPECT_TRUE(readBytes().contains("[AdvancedOptions]\r\nDevice=PDA\r\n"));
    }
}
