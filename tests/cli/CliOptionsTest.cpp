/*
 * Runs the options and script commands on one fixed task record and checks the text they print and
 * their exit status. The first test pins the parameter lines of a worked example, the second
 * varies switches and device, and the third feeds command lines that must be refused. The tests
 * share only the constant record, so their order does not matter.
 */
#include "tests/helpers/RunProgram.h"

#include <gtest/gtest.h>

using vireo::test::vireoCli;

namespace {

// Commas part the fields and dashes the settings inside the third one, where a lone space holds
// the place of an empty setting. In the worked example 22050 and 24 return as -srate 22050 and
// br=24, and 320x240 as scale=320:240.
const char kRecord[] = "C:\\Videos\\clip.avi,C:\\Videos\\clip_PPC.avi,"
                       "12-22050-24- -Mono-5400-25.000-DIV3-0-0-36- - - -0,320x240,6,100";

} // namespace

TEST(CliOptions, WorkedExampleByteForByte) {
    const auto r = vireoCli({"options", kRecord, "--device", "PDA", "--switch", "volnorm", "--font",
                             "C:\\WINDOWS\\Fonts\\Arial.ttf", "--codepage", "latin1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    // Ends the test when lines are missing, as the indexes up to 4 below would run past the list.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(
        lines[0].toStdString(),
        "Params=  -af volnorm  -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   "
        "-subfont-autoscale 3  -subcp \"latin1\" -font \"C:\\WINDOWS\\Fonts\\Arial.ttf\"   -vf "
        "scale=320:240,eq2=1.0:1.0:0.03:1.0 -sws 9   -ovc lavc -lavcopts "
        "vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50 -o "
        "\"C:\\Videos\\clip_PPC.avi\"");
    // The first pass starts without the -af volnorm that the second one carries.
    EXPECT_TRUE(lines[1].startsWith("Pass1= -subfont-autoscale 3 "));
    EXPECT_TRUE(lines[2].startsWith("Pass2=  -af volnorm "));
    EXPECT_EQ(lines[3], "FourCC=DX50");
    EXPECT_EQ(lines[4], "Output=C:\\Videos\\clip_PPC.avi");
}

TEST(CliOptions, SwitchesDeviceAndScript) {
    // One --switch takes several keys and may be repeated; the comma in 23,976 comes out as a full
    // stop.
    const auto xvid =
        vireoCli({"options", kRecord, "--switch", "XviD", "2pass", "--switch", "bframes", "--fps",
                  "23,976", "--switch", "Framerate", "--orientation", "Gauche"});
    ASSERT_EQ(xvid.exitCode, 0) << xvid.err.toStdString();
    EXPECT_TRUE(xvid.out.contains("-ofps 23.976 "));
    EXPECT_TRUE(xvid.out.contains(",rotate=1,eq2"));
    EXPECT_TRUE(xvid.out.contains("max_bframes=2:bitrate=248:pass=1 -ffourcc XVID"));
    EXPECT_FALSE(xvid.out.contains("-font")); // no font options without --font

    const auto script =
        vireoCli({"script", kRecord, "--device", "Archos AV400 series", "--switch", "2pass"});
    ASSERT_EQ(script.exitCode, 0);
    // Untrimmed, the final newline would add an empty entry and spoil both the count and last().
    const QStringList lines = script.out.trimmed().split('\n');
    EXPECT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), "./LauMin.exe 40 1 \"Encoding PASS 1\"");
    EXPECT_EQ(lines.last(), "./LauMin.exe 100 5 \"C:\\Videos\\clip_PPC.avi\"");

    const auto preview =
        vireoCli({"script", kRecord, "--device", "Archos AV400 series", "--preview"});
    EXPECT_EQ(preview.out.trimmed().split('\n').size(), 10);
}

TEST(CliOptions, BadInputExitsWithTwo) {
    // The last two cases pair --quiet with --progress=json, refused whichever comes first.
    const QList<QStringList> cases = {
        {"options", "not,a,record"},
        {"options", kRecord, "--switch", "Turbo"},
        {"options"},
        {"options", kRecord, "--device"},
        {"options", kRecord, "--bogus", "1"},
        {"script", QString::fromLatin1("\xff\xfe,,,,")},
        {"nonsense"},
        {"run", "tasks.vireo", "--quiet", "--progress=json"},
        {"resume", "--progress=json", "--quiet"},
    };
    for (const QStringList& args : cases) {
        const auto r = vireoCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}
