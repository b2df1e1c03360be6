// The values typed for vireo-cli's enumerated and numeric options: the device list, names and
// words matched without case, and wrong values refused with one sentence before anything runs.

#include "settings/DeviceCatalogue.h"
#include "tests/helpers/RunProgram.h"

#include <gtest/gtest.h>

using vireo::test::vireoCli;

namespace {

const char kRecord[] = "/v/clip.avi,/v/clip_PPC.avi,"
                       "12-22050-24- -Mono-5400-25.000-DIV3-0-0-36- - - -0,320x240,6,100";

// Finds the row of a device by its name and the two spaces that end the column, so "iRiver" alone
// would not match the row of "iRiver H340". The padding between columns is folded to single
// spaces, which lets the expected rows ignore column widths. Without a match the result is empty.
QString lineOf(const QString& out, const QString& name) {
    for (const QString& line : out.split('\n'))
        if (line.startsWith(name + "  "))
            return line.simplified();
    return {};
}

} // namespace

TEST(CliValues, DevicesListsEveryNameWithItsDefaults) {
    const auto r = vireoCli({"devices"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Walks the catalogue itself, so a device added there but not listed by the command fails
    // here.
    for (const vireo::DeviceInfo& device : vireo::deviceCatalogue())
        EXPECT_FALSE(lineOf(r.out, device.name).isEmpty()) << device.name;
    // In "12 of 20" the first figure is the device's default quality and the second its maximum;
    // the audio column follows the same pattern with "1 of 6".
    const std::pair<const char*, const char*> rows[] = {
        {"PDA", "PDA 320x240 12 of 20, 248 kbps 1 of 6, 22 KHz - 16 bits - Mono (24 kbps) source "
                "yes no"},
        {"iRiver H340", "iRiver H340 220x176 12 of 20, 248 kbps 7 of 7, 44 KHz - 16 bits - "
                        "Stereo (128 kbps) 10.000 no yes"},
        {"Archos AV400 series", "Archos AV400 series 720x576 80 of 199, 1200 kbps 7 of 9, 44 KHz "
                                "- 16 bits - Stereo (128 kbps) source no yes"},
    };
    for (const auto& [name, line] : rows)
        EXPECT_EQ(lineOf(r.out, name), line);
}

TEST(CliValues, NamesAndWordsMatchWithoutCase) {
    // Each case runs the command twice, once as a user might type the value and once in its stored
    // spelling, and wants the same output. No parameter line has to be written out here, but two
    // runs that both ignored the option would agree as well, hence the separate check for rotate=1
    // at the end.
    const struct {
        QStringList typed, stored;
    } cases[] = {
        {{"--device", "archos av400 SERIES"}, {"--device", "Archos AV400 series"}},
        {{"--device", "vga (E800)"}, {"--device", "VGA (e800)"}},
        {{"--orientation", "left"}, {"--orientation", "Gauche"}},
        {{"--orientation", "RIGHT"}, {"--orientation", "Droite"}},
        {{"--orientation", "upright"}, {"--orientation", "Normal"}},
        {{"--fps", "29,97"}, {"--fps", "29.97"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.join(' ').toStdString());
        // Both runs get the same record and switch, so the spelling is the only difference between
        // them.
        const auto typed =
            vireoCli(QStringList{"options", kRecord, "--switch", "Framerate"} + c.typed);
        const auto stored =
            vireoCli(QStringList{"options", kRecord, "--switch", "Framerate"} + c.stored);
        ASSERT_EQ(typed.exitCode, 0) << typed.err.toStdString();
        EXPECT_EQ(typed.out, stored.out);
    }
    // The words do turn the picture: left is the encoder's rotate=1.
    EXPECT_TRUE(vireoCli({"options", kRecord, "--orientation", "left"}).out.contains(",rotate=1,"));
}

TEST(CliValues, WrongValuesAreOneSentenceWithExitTwo) {
    // The text in says is only a part of the expected message. A shortened name such as "VGA" is
    // not completed but refused with a suggestion, as is a near miss such as "Tungsten T4". For
    // --fps, "-25" has to be taken as the value and not as another option, and "inf" is refused
    // although it can be parsed as a number.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--device", "Bogus"},
         "unknown device \"Bogus\"; the devices are \"PDA\", \"VGA (e800)\""},
        {{"--device", "VGA"}, "(did you mean \"VGA (e800)\"?)"},
        {{"--device", "Smartfone"}, "(did you mean \"Smartphone\"?)"},
        {{"--device", "Tungsten T4"}, "(did you mean \"Tungsten T3\"?)"},
        {{"--orientation", "Sideways"}, "choose upright (Normal), right (Droite) or left"},
        {{"--fps", "abc"}, "--fps needs a number of frames per second above 0"},
        {{"--fps", "0"}, "not \"0\""},
        {{"--fps", "-25"}, "not \"-25\""},
        {{"--fps", "inf"}, "not \"inf\""},
        {{"--subsize", "big"}, "--subsize needs auto or a text scale from 1 to 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The record is a good one, so the refusal can only come from the option under test.
        const auto r = vireoCli(QStringList{"options", kRecord} + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("vireo-cli: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // Exactly one line break means one line of error text, with no usage text after it.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}
