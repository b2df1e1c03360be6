/*
 * Holds the device catalogue to literal tables: the tests pass device names to the lookups and
 * compare the texts, switches and numbers that come back. Two ways of reading a name are kept
 * apart: stored names are normalised and end at PDA when nothing fits, while typed names go
 * through catalogueName, which can answer that there is no such device. Other tests walk
 * deviceCatalogue() itself, so a row added later is held to the same rules. Width presets join
 * both sides, taking the maximum width from a row and the name for the one case where width is not
 * enough. The tests only read, so their order does not matter.
 */
#include "settings/DeviceCatalogue.h"

#include <gtest/gtest.h>

#include <set>

using namespace vireo;

TEST(DeviceCatalogue, EveryNameHasItsShortNameAndMaximum) {
    struct Case {
        const char* name;
        const char* shortName;
        // The device's maximum as width x height text; its width is what selects the preset in the
        // width tests below.
        const char* resolution;
    };
    const Case cases[] = {
        {"PDA", "PocketPC", "320x240"},
        {"VGA (e800)", "PocketPcVga", "640x480"},
        {"Smartphone", "Smartphone", "220x176"},
        {"Tungsten T3", "PalmTungsten", "480x320"},
        {"PC", "PC", "512x384"},
        {"Gemsoc Media Jukebox", "GemsocMJB", "352x240"},
        {"iRiver H340", "H340", "220x176"},
        {"iRiver PMP100", "PMP100", "640x480"},
        {"Archos AV100/AV300 series", "Archos", "640x480"},
        {"Archos AV300 series", "Archos", "640x480"},
        {"Archos AV400 series", "Archos", "720x576"},
        {"Archos Gmini400", "Archos", "640x480"},
        {"Archos JBMM10/20 series", "Archos", "352x288"},
        {"Archos AV100 series", "Archos", "352x288"},
    };
    // A row added to the catalogue fails here until it gets a case above, so the table cannot
    // silently fall behind.
    ASSERT_EQ(deviceCatalogue().size(), std::size(cases));
    for (const Case& c : cases) {
        // A catalogue name must come back unchanged. An unknown one would come back as PDA, so for
        // the rows other than PDA this also shows that the name was found.
        EXPECT_EQ(normaliseDeviceName(c.name), c.name);
        EXPECT_EQ(getShortDevice(c.name), c.shortName) << c.name;
        EXPECT_EQ(getResolution(c.name), c.resolution) << c.name;
    }
}

TEST(DeviceCatalogue, LegacyAndUnknownNamesAreNormalised) {
    // Two old names have a successor of their own; the rest end at PDA. "Archos AV500" shows that
    // a familiar maker's prefix is not enough, and the trailing space in "PDA " that nothing is
    // trimmed: it gets PDA only as an unknown name.
    const std::pair<const char*, const char*> cases[] = {
        {"PDA-VGA", "VGA (e800)"}, {"Generic screen", "PC"}, {"Archos AV500", "PDA"}, {"", "PDA"},
        {"smartphone", "PDA"}, // names match exactly
        {"PDA ", "PDA"},
    };
    for (const auto& [stored, normalised] : cases)
        EXPECT_EQ(normaliseDeviceName(stored), normalised) << stored;

    // The lookups normalise for themselves, so a caller may pass a stored name as it is: "Generic
    // screen" reads the PC row and an unheard-of name the PDA row, with no error or empty result.
    EXPECT_EQ(getShortDevice("Generic screen"), "PC");
    EXPECT_EQ(getResolution("Generic screen"), "512x384");
    EXPECT_EQ(getShortDevice("PDA-VGA"), "PocketPcVga");
    EXPECT_EQ(getResolution("Unheard of"), "320x240");
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(deviceInfo("Unheard of").picture, "PDA_normal.bmp");
}

// A typed name finds its row whatever its case; a near miss is no device, not a silent PDA.
TEST(DeviceCatalogue, TypedNamesMatchWithoutCase) {
    // The answer has the catalogue's own spelling, whatever was typed, and old names lead to their
    // successor here too. "VGA" is refused although a row begins with it: the whole name has to
    // match.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"pda", "PDA"},
        {"vga (E800)", "VGA (e800)"},
        {"ARCHOS AV400 SERIES", "Archos AV400 series"},
        {"generic SCREEN", "PC"},
        {"pda-vga", "VGA (e800)"},
        {"VGA", std::nullopt},
        {"Bogus", std::nullopt},
        {"PDA ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(catalogueName(typed), name) << typed;
}

TEST(DeviceCatalogue, PicturesAndRotation) {
    EXPECT_STREQ(deviceInfo("Archos AV300 series").picture, "AV300.bmp");
    EXPECT_STREQ(deviceInfo("Archos AV100/AV300 series").hoverPicture, "AV300_over.bmp");
    // The picture has to be stored in the row, as it cannot be derived from the name: the AV100
    // series shows the JBMM20 picture.
    EXPECT_STREQ(deviceInfo("Archos AV100 series").picture, "JBMM20.bmp");
    EXPECT_STREQ(deviceInfo("Generic screen").hoverPicture, "Screen_over.bmp");

    const std::set<QString> rotatingShortNames{"PocketPC", "Smartphone", "PocketPcVga",
                                               "PalmTungsten"};
    // Checked in both directions: a row in the set must rotate and a row outside it must not, so a
    // new rotating device also needs its short name added to the set.
    for (const DeviceInfo& row : deviceCatalogue())
        EXPECT_EQ(row.rotating, rotatingShortNames.count(row.shortName) == 1) << row.name;
}

TEST(DeviceCatalogue, ForcedSwitches) {
    const DeviceInfo& h340 = deviceInfo("iRiver H340");
    EXPECT_EQ(h340.bFrames, Forced::OffLocked);
    EXPECT_EQ(h340.xvid, Forced::OnLocked);
    EXPECT_EQ(h340.framerateOverride, Forced::OnLocked);
    // The same text as the fps of the H340's width preset further down; a change to one needs the
    // other changed too.
    EXPECT_STREQ(h340.forcedFps, "10.000");

    const DeviceInfo& gemsoc = deviceInfo("Gemsoc Media Jukebox");
    EXPECT_EQ(gemsoc.bFrames, Forced::OffLocked);
    EXPECT_EQ(gemsoc.xvid, Forced::OffLocked);
    EXPECT_EQ(gemsoc.framerateOverride, Forced::Untouched);

    // The maker does not decide the switches: the H340 has locked values, while this iRiver has
    // all three off and free.
    const DeviceInfo& pmp = deviceInfo("iRiver PMP100");
    EXPECT_EQ(pmp.bFrames, Forced::OffFree);
    EXPECT_EQ(pmp.xvid, Forced::OffFree);
    EXPECT_EQ(pmp.framerateOverride, Forced::OffFree);

    // The Archos, rotating and PC rows follow a rule by group. The two iRivers and the Gemsoc fall
    // in none of these groups, which is why they are spelled out above.
    for (const DeviceInfo& row : deviceCatalogue()) {
        const QString shortName = row.shortName;
        if (shortName == "Archos") {
            EXPECT_EQ(row.bFrames, Forced::OffLocked) << row.name;
        }
        if (row.rotating || shortName == "PC") {
            EXPECT_EQ(row.bFrames, Forced::Untouched) << row.name;
            EXPECT_EQ(row.xvid, Forced::Untouched) << row.name;
            EXPECT_EQ(row.framerateOverride, Forced::Untouched) << row.name;
        }
    }
}

// The device goes in as stored, so "PDA-VGA" must already give the E800 text. The PC, Gemsoc and
// iRiver texts are the same in both languages.
TEST(DeviceCatalogue, LinkTextsInEnglishAndFrench) {
    struct Case {
        const char* device;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {"PDA", "Download \"TCPMP\", the recommended player for your PDA",
         "Téléchargez \"TCPMP\", pour lire les DivX sur votre PDA"},
        {"PDA-VGA", "Download \"TCPMP\", the recommended player for your E800",
         "Téléchargez \"TCPMP\", pour lire les DivX sur votre E800"},
        {"Smartphone", "Download \"TCPMP\", the recommended player for your Smartphone",
         "Téléchargez \"TCPMP\", pour lire les DivX sur votre Smartphone"},
        {"Tungsten T3", "Download \"TCPMP\", the recommended player for your Palm",
         "Téléchargez \"TCPMP\", pour lire les DivX sur votre Palm"},
        {"PC", "TCPMP", "TCPMP"},
        {"Gemsoc Media Jukebox", "Visit Gemsoc Website !", "Visit Gemsoc Website !"},
        {"iRiver H340", "Visit iRiver Website !", "Visit iRiver Website !"},
        {"iRiver PMP100", "Visit iRiver Website !", "Visit iRiver Website !"},
        {"Archos AV100 series", "Archos website",
         "Allez visiter ce forum pour les machines Archos"},
        {"Archos AV400 series", "Archos website",
         "Allez visiter ce forum pour les machines Archos"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deviceLinkText(c.device, "en"), QString::fromUtf8(c.english)) << c.device;
        // A language without texts of its own falls back to English, not to an empty link.
        EXPECT_EQ(deviceLinkText(c.device, "de"), QString::fromUtf8(c.english)) << c.device;
        // The accented letters are decoded as UTF-8, so this source has to stay saved in that
        // encoding.
        EXPECT_EQ(deviceLinkText(c.device, "fr"), QString::fromUtf8(c.french)) << c.device;
    }
}

TEST(DeviceCatalogue, RemuxAndSixteenPixelDevices) {
    for (const DeviceInfo& row : deviceCatalogue()) {
        const QString name = row.name;
        const bool remux =
            name.startsWith("Archos") || name.startsWith("Gemsoc") || name.startsWith("iRiver");
        EXPECT_EQ(isRemuxDevice(name), remux) << row.name;
    }
    // The name is searched as given, not normalised: "My Archos" is no catalogue name and would
    // otherwise become PDA, which is no remux device. Case counts, unlike for typed names.
    EXPECT_TRUE(isRemuxDevice("My Archos"));
    EXPECT_FALSE(isRemuxDevice("archos"));

    // The combined AV100/AV300 entry rounds but the separate AV100 and AV300 entries do not, so a
    // test for part of the name would catch the wrong devices.
    EXPECT_TRUE(roundsTo16("Archos AV100/AV300 series"));
    EXPECT_TRUE(roundsTo16("Archos JBMM10/20 series"));
    EXPECT_FALSE(roundsTo16("Archos AV300 series"));
    EXPECT_FALSE(roundsTo16("Archos AV100 series"));
    EXPECT_FALSE(roundsTo16("Archos AV400 series"));
    EXPECT_FALSE(roundsTo16("Smartphone"));
}

TEST(DeviceCatalogue, WidthPresetsFollowTheDevicesMaximumWidth) {
    struct Case {
        const char* device;
        double coeff;
        // Each position lies within the maximum before it. The H340 has its audio at 7 of 7 and is
        // the one case with lockAudio set.
        int videoMax, videoPosition, audioMax, audioPosition;
        bool resetPicture, rerunHandling, framerateOn;
        const char* fps;
        bool lockAudio;
    };
    const Case cases[] = {
        {"Archos AV400 series", 2.2, 199, 80, 9, 7, true, false, false, "", false},
        {"VGA (e800)", 2.0, 199, 80, 9, 7, true, false, false, "", false},
        {"iRiver PMP100", 2.0, 199, 80, 9, 7, true, false, false, "", false},
        {"Archos Gmini400", 2.0, 199, 80, 9, 7, true, false, false, "", false},
        {"PC", 1.0, 199, 50, 9, 6, false, true, false, "", false},
        {"Gemsoc Media Jukebox", 1.1, 36, 20, 9, 6, false, false, true, "25.000", false},
        {"Archos JBMM10/20 series", 1.1, 36, 20, 9, 6, false, false, true, "25.000", false},
        {"Tungsten T3", 1.5, 36, 12, 6, 1, false, false, false, "", false},
        {"iRiver H340", 0.69, 20, 12, 7, 7, false, true, true, "10.000", true},
        {"Smartphone", 1.0, 20, 12, 6, 1, false, false, false, "", false},
        {"PDA", 1.0, 20, 12, 6, 1, false, false, false, "", false},
    };
    for (const Case& c : cases) {
        // The name is needed beside the width because the Smartphone and the H340 are both 220
        // wide, yet get 1.0 and 0.69.
        const WidthPreset& p = widthPreset(deviceInfo(c.device).maxWidth, c.device);
        SCOPED_TRACE(c.device);
        // Equal to within a few units in the last place of a double, so a coefficient kept as a
        // float would fail at 0.69.
        EXPECT_DOUBLE_EQ(p.coeff, c.coeff);
        EXPECT_EQ(p.videoMax, c.videoMax);
        EXPECT_EQ(p.videoPosition, c.videoPosition);
        EXPECT_EQ(p.audioMax, c.audioMax);
        EXPECT_EQ(p.audioPosition, c.audioPosition);
        EXPECT_EQ(p.resetPicture, c.resetPicture);
        EXPECT_EQ(p.rerunQualityHandling, c.rerunHandling);
        EXPECT_EQ(p.framerateOn, c.framerateOn);
        EXPECT_STREQ(p.fps, c.fps);
        EXPECT_EQ(p.lockAudio, c.lockAudio);
    }
}

TEST(DeviceCatalogue, WidthPresetBoundaries) {
    // Widths between the catalogue's: the first row whose condition holds wins.
    EXPECT_EQ(widthPreset(641, "PDA").videoPosition, 80);
    // The coefficient does not grow steadily with the width: 641 gives 2.2, 513 gives 2.0, 481
    // gives 1.0 and 353 gives 1.5. Since 321 and 353 both give 1.5 but the 352 wide devices above
    // get 1.1, the 352 row has to be tried before the range around it.
    EXPECT_DOUBLE_EQ(widthPreset(641, "PDA").coeff, 2.2);
    EXPECT_DOUBLE_EQ(widthPreset(513, "PDA").coeff, 2.0);
    EXPECT_DOUBLE_EQ(widthPreset(481, "PDA").coeff, 1.0);
    EXPECT_DOUBLE_EQ(widthPreset(353, "PDA").coeff, 1.5);
    EXPECT_DOUBLE_EQ(widthPreset(321, "PDA").coeff, 1.5);
    EXPECT_DOUBLE_EQ(widthPreset(320, "PDA").coeff, 1.0);
    // The H340 row needs both the width and the name.
    EXPECT_FALSE(widthPreset(220, "Smartphone").lockAudio);
    EXPECT_FALSE(widthPreset(320, "iRiver H340").lockAudio);
}
