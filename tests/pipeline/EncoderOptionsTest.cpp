/*
 * Checks the command line text built from a task record and an encode context: the main
 * parameters, the two separate passes, the FourCC and the paths. Most tests change a few
 * sub-fields of one example record or set switches on a context, pass both to
 * assembleEncoderOptions and look for fragments of the result. The smaller functions for
 * brightness, saturation, volume and fonts are also called directly with tables of values. Spaces
 * and the order of options are part of what is compared, so a change of spacing alone can fail a
 * test.
 */
#include "pipeline/EncoderOptions.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vireo;

namespace {

// Fields are split by commas, and the third one again by dashes into 15 sub-fields. Sub-fields 4,
// 12, 13 and 14 hold a single space here, which stands for an unset value.
const char kExampleRecord[] = "C:\\Videos\\clip.avi,C:\\Videos\\clip_PPC.avi,"
                              "12-22050-24- -Mono-5400-25.000-DIV3-0-0-36- - - -0,320x240,6,100";
const char kExampleParams[] =
    "  -af volnorm  -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   -subfont-autoscale 3  "
    "-subcp \"latin1\" -font \"C:\\WINDOWS\\Fonts\\Arial.ttf\"   -vf "
    "scale=320:240,eq2=1.0:1.0:0.03:1.0 -sws 9   -ovc lavc -lavcopts "
    "vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50 -o "
    "\"C:\\Videos\\clip_PPC.avi\"";

// Each setting shows up in kExampleParams: VolNorm as -af volnorm, the font file as -font, latin1
// as -subcp and the automatic size as -subfont-autoscale 3.
EncodeContext exampleContext() {
    EncodeContext c;
    c.device = "PDA";
    c.switches.set(Switch::VolNorm, true);
    c.fontFile = "C:\\WINDOWS\\Fonts\\Arial.ttf";
    c.encoding = "latin1";
    c.subSize = "auto";
    return c;
}

// A plain record with the given field 3 sub-fields replaced (1-based).
TaskRecord recordWith(std::initializer_list<std::pair<int, const char*>> changes,
                      const char* brightness = "6") {
    // The numbers passed in must lie within 1 to 15, as nothing checks them. A replacement must
    // not contain a dash, which would add a sub-field once the list is joined again; that is why a
    // crop offset of -2 is written _minus_2.
    QStringList values = TaskRecord::parse(kExampleRecord).values.split('-');
    for (const auto& [n, text] : changes)
        values[n - 1] = text;
    TaskRecord r = TaskRecord::parse(kExampleRecord);
    r.values = values.join('-');
    r.brightness = brightness;
    return r;
}

} // namespace

TEST(EncoderOptions, WorkedExampleByteForByte) {
    const EncoderOptions o =
        assembleEncoderOptions(TaskRecord::parse(kExampleRecord), exampleContext());
    EXPECT_EQ(o.params.toStdString(), kExampleParams);
    EXPECT_EQ(o.fourCC, "DX50");
    // The bare path; the quotes appear only in the -o option.
    EXPECT_EQ(o.fich, "C:\\Videos\\clip_PPC.avi");
    EXPECT_EQ(o.fichierDepart, "C:\\Videos\\clip.avi");
    EXPECT_TRUE(o.pass1.startsWith(" -subfont-autoscale 3 "));
    // The first pass does not encode sound, but it keeps the video filters.
    EXPECT_TRUE(o.pass1.contains("  -oac copy -vf "));
    // Unlike the main parameters, the passes have no threads=2 and use vhq although the VHQ switch
    // is off. Only the first pass adds turbo.
    EXPECT_TRUE(o.pass1.contains("vcodec=mpeg4:turbo:vhq:vmax_b_frames=0:vbitrate=248:vpass=1 "));
    EXPECT_TRUE(o.pass2.contains("vcodec=mpeg4:vhq:vmax_b_frames=0:vbitrate=248:vpass=2 "));
}

TEST(EncoderOptions, BrightnessSaturationContrast) {
    // The result is half the value, rounded down, as the digits after "0.": 6 gives 03 and so
    // 0.03, 25 gives 12. A half of zero stays a single 0.
    const std::pair<int, const char*> brightness[] = {
        {0, "0"}, {1, "0"}, {6, "03"}, {25, "12"}, {80, "40"}};
    for (const auto& [b, text] : brightness)
        EXPECT_EQ(brightnessText(b), text) << b;
    // The expected texts are the value divided by 30 and cut to one decimal, so 35 gives 1.1. The
    // exception is 36 to 38, which give the neutral 1.0 instead of 1.2.
    const std::pair<int, const char*> saturation[] = {{0, "0.0"},  {30, "1.0"}, {32, "1.0"},
                                                      {33, "1.1"}, {35, "1.1"}, {36, "1.0"},
                                                      {38, "1.0"}, {39, "1.3"}, {72, "2.4"}};
    for (const auto& [c, text] : saturation)
        EXPECT_EQ(saturationText(c), text) << c;
    // The third argument is set behind "1." as text, so 9 becomes 1.9 and 10 becomes 1.10.
    EXPECT_EQ(eq2Filter(6, 36, 9, "PDA"), ",eq2=1.0:1.9:0.03:1.0");
    EXPECT_EQ(eq2Filter(6, 36, 10, "PDA"), ",eq2=1.0:1.10:0.03:1.0");
    EXPECT_EQ(eq2Filter(0, 36, 0, "PDA"), "");
    // Brightness 1 and saturation 37 both come out neutral, so eq2 is left out as it is for 0 and
    // 36. The expand filter depends on the device and stays.
    EXPECT_EQ(eq2Filter(1, 37, 0, "iRiver H340"), ",expand=220:176");
    EXPECT_EQ(eq2Filter(80, 72, 60, "iRiver H340"), ",eq2=1.0:1.60:0.40:2.4,expand=220:176");
}

TEST(EncoderOptions, VolumeFilter) {
    struct Case {
        int slider;
        bool volnorm, live;
        const char* expected;
    };
    // The gain is the slider divided by 4, rounded down: 3 gives 0 and no filter, 40 gives 10.
    // Whatever applies shares one -af, in the order volume, volnorm, extrastereo.
    const Case cases[] = {
        {0, false, false, ""},
        {3, false, false, ""},
        {4, false, false, " -af volume=1"},
        {0, true, false, " -af volnorm"},
        {40, true, false, " -af volume=10,volnorm"},
        {0, false, true, " -af extrastereo=3.6"},
        {0, true, true, " -af volnorm,extrastereo=3.6"},
        {360, true, true, " -af volume=90,volnorm,extrastereo=3.6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volumeFilter(c.slider, c.volnorm, c.live), c.expected) << c.slider;
}

TEST(EncoderOptions, AudioOptionsFollowTheSwitches) {
    EncodeContext c;
    // Sub-field 9 picks the stream for -aid, 10 is the volume slider (40 gives volume=10),
    // "Original" in 2 drops -srate, and "Stereo" in 5 gives mode=2.
    const TaskRecord stream2 = recordWith({{9, "2"}, {10, "40"}, {2, "Original"}, {5, "Stereo"}});
    EXPECT_TRUE(
        assembleEncoderOptions(stream2, c)
            .params.startsWith("  -af volume=10 -aid 2 -oac mp3lame -lameopts mode=2:cbr:br=24  "));

    c.switches.set(Switch::NoAudio, true);
    EXPECT_TRUE(assembleEncoderOptions(stream2, c).params.startsWith(" -nosound  "));
    // The context is reused, so this must be off again for AudioCopy to be tested by itself.
    c.switches.set(Switch::NoAudio, false);
    c.switches.set(Switch::AudioCopy, true);
    // The chosen stream is copied; gain and rate do not reach a copy.
    const QString copy = assembleEncoderOptions(stream2, c).params;
    EXPECT_TRUE(copy.startsWith(" -aid 2 -oac copy  ")) << copy.toStdString();
    EXPECT_FALSE(copy.contains("-af"));
    EXPECT_FALSE(copy.contains("-srate"));
    // Stream 0 means no choice, hence no -aid.
    EXPECT_TRUE(assembleEncoderOptions(recordWith({{9, "0"}}), c).params.startsWith(" -oac copy  "));
}

TEST(EncoderOptions, CutFrameRateCropAndRotation) {
    EncodeContext c;
    c.orientation = "Droite";
    c.switches.set(Switch::FramerateOverride, true);
    // The decimal comma must come out as a point in -ofps.
    c.framerate = "23,976";
    c.switches.set(Switch::Deinterlace, true);
    c.switches.set(Switch::IVTC, true);
    // Brightness 0 removes eq2, so the whole filter chain can be compared in one piece.
    const QString p = assembleEncoderOptions(
                          recordWith({{12, "704:560:8:_minus_2"}, {13, "60"}, {14, "3"}}, "0"), c)
                          .params;
    EXPECT_TRUE(p.contains("   -ss  60  -endpos 3  -vf "));
    // Crop comes before scale because its figures refer to the source picture: 704 by 560 would
    // not fit in the scaled 320 by 240.
    EXPECT_TRUE(p.contains(" -vf lavcdeint,ivtc=1,crop=704:560:8:-2,scale=320:240,rotate=2 -sws 9  "
                           "-ofps 23.976  -ovc"));

    c.orientation = "Gauche";
    c.switches.set(Switch::FramerateOverride, false);
    // A blank start cancels the whole cut, even with an end value of 3. Deinterlace and IVTC are
    // still set from above.
    const QString noCut = assembleEncoderOptions(recordWith({{13, " "}, {14, "3"}}, "0"), c).params;
    EXPECT_FALSE(noCut.contains("-ss"));
    EXPECT_FALSE(noCut.contains("-endpos"));
    EXPECT_TRUE(noCut.contains(",rotate=1 -sws 9   -ovc"));
}

TEST(EncoderOptions, FourCCAndVideoBranches) {
    struct Case {
        const char* device;
        bool xvid, bframes, vhq;
        const char* fourCC;
        const char* params;
        const char* pass1;
    };
    // The Gemsoc and JBMM devices get divx4 even with XviD on; there the switch only changes the
    // FourCC. Elsewhere XviD selects the xvid encoder, and otherwise lavc is used, with FourCC
    // XVID for the Archos AV series. The fifth row has VHQ off, yet its first pass still carries
    // vhq=4.
    const Case cases[] = {
        {"PDA", false, false, false, "DX50",
         " -ovc lavc -lavcopts vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50",
         " -ovc lavc -lavcopts vcodec=mpeg4:turbo:vhq:vmax_b_frames=0:vbitrate=248:vpass=1 "},
        {"PDA", false, true, true, "DX50",
         "vcodec=mpeg4:threads=2:vhq:vmax_b_frames=2:vbitrate=248 ", ":vhq:vmax_b_frames=2:"},
        {"Archos AV100/AV300 series", false, false, false, "XVID",
         " -ovc lavc -lavcopts vcodec=mpeg4:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc XVID",
         "vpass=1 -ffourcc XVID"},
        {"PDA", true, false, true, "XVID",
         " -ovc xvid -xvidencopts vhq=4:max_bframes=0:bitrate=248 -ffourcc XVID",
         " -ovc xvid -xvidencopts vhq=4:max_bframes=0:bitrate=248:pass=1 -ffourcc XVID"},
        {"PDA", true, true, false, "XVID", " -xvidencopts max_bframes=2:bitrate=248 ",
         " -xvidencopts vhq=4:max_bframes=2:bitrate=248:pass=1 "},
        {"Gemsoc Media Jukebox", false, false, true, "DX50",
         " -audio-preload 0.0 -vf scale=320:240,eq2=1.0:1.0:0.03:1.0 -sws 9   -ovc divx4 "
         "-divx4opts "
         "q=5:br=248 -ffourcc DX50",
         " -ovc divx4 -divx4opts q=5:pass=1:br=248 -ffourcc DX50"},
        {"Archos JBMM10/20 series", true, false, false, "XVID",
         "-divx4opts q=5:br=248 -ffourcc XVID", "-divx4opts q=5:pass=1:br=248 -ffourcc XVID"},
    };
    for (const Case& c : cases) {
        // A new context for each row keeps switches from carrying over.
        EncodeContext context;
        context.device = c.device;
        context.switches.set(Switch::XviD, c.xvid);
        context.switches.set(Switch::BFrames, c.bframes);
        context.switches.set(Switch::VHQ, c.vhq);
        const EncoderOptions o = assembleEncoderOptions(recordWith({}), context);
        EXPECT_EQ(o.fourCC, c.fourCC) << c.device;
        EXPECT_TRUE(o.params.contains(c.params)) << c.device << ": " << o.params.toStdString();
        EXPECT_TRUE(o.pass1.contains(c.pass1)) << c.device << ": " << o.pass1.toStdString();
        EXPECT_EQ(o.params.contains("-audio-preload"),
                  QString(c.device).contains("Gemsoc") || QString(c.device).contains("JBMM"));
        EXPECT_FALSE(o.pass1.contains("-audio-preload"));
        EXPECT_FALSE(o.pass1.contains("mp3lame"));
    }
}

TEST(EncoderOptions, VideoCopyHasOnePassOnly) {
    EncodeContext c;
    c.switches.set(Switch::VideoCopy, true);
    // Set on purpose to show that VideoCopy wins over the choice of encoder.
    c.switches.set(Switch::XviD, true);
    const EncoderOptions o = assembleEncoderOptions(recordWith({}), c);
    EXPECT_TRUE(o.params.endsWith("   -ovc copy -o \"C:\\Videos\\clip_PPC.avi\""))
        << o.params.toStdString();
    EXPECT_TRUE(o.pass1.isEmpty());
    EXPECT_TRUE(o.pass2.isEmpty());
}

TEST(EncoderOptions, PathsAreUnescapedAndQuotedForTheShell) {
    // Words such as _minus_, _comma_ and _ptvirg_ stand for characters that would otherwise split
    // the record, and are turned back in the output.
    TaskRecord r = recordWith({{4, "_minus_sub \"/s/a_comma_b.srt\""}});
    r.output = "\\\\server\\share\\out_comma_1.OGM";
    r.source = "/v/a_ptvirg_b.avi";
    const EncoderOptions o = assembleEncoderOptions(r, EncodeContext{});
    // The OGM extension is replaced by avi.
    EXPECT_EQ(o.fich, "\\\\server\\share\\out,1.avi");
    EXPECT_EQ(o.fichierDepart, "/v/a;b.avi");
    // Only the two leading backslashes of the network path are doubled, giving four in the option;
    // the later ones stay single.
    EXPECT_TRUE(o.params.endsWith("-o \"\\\\\\\\server\\share\\out,1.avi\""))
        << o.params.toStdString();
    EXPECT_TRUE(o.params.contains(" -sub \"/s/a,b.srt\" -vf"));
}

TEST(EncoderOptions, FontOptionsByCodePage) {
    // The encoding name decides the switch. A trailing -i is removed and adds -flip-hebrew, so
    // cp1255-i becomes cp1255 under -subfont-encoding, while plain cp1250 goes to -subcp in
    // quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"unicode", " -subfont-autoscale 3  -unicode -font \"/f.ttf\" "},
        {"utf8", " -subfont-autoscale 3  -utf8 -font \"/f.ttf\" "},
        {"iso8859-8-i",
         " -subfont-autoscale 3  -subfont-encoding iso8859-8 -flip-hebrew -font \"/f.ttf\" "},
        {"cp1255-i",
         " -subfont-autoscale 3  -subfont-encoding cp1255 -flip-hebrew -font \"/f.ttf\" "},
        {"iso8859-2", " -subfont-autoscale 3  -subfont-encoding iso8859-2 -font \"/f.ttf\" "},
        {"cp1250", " -subfont-autoscale 3  -subcp \"cp1250\" -font \"/f.ttf\" "},
    };
    for (const auto& [encoding, expected] : cases)
        EXPECT_EQ(fontOptions("/f.ttf", encoding, "auto"), expected) << encoding;
    // A size other than "auto" is passed on as the text scale and replaces autoscale.
    EXPECT_EQ(fontOptions("/f.ttf", "utf8", "4"),
              " -subfont-text-scale 4  -utf8 -font \"/f.ttf\" ");
    // This font path yields no options at all, not even the scale or the encoding.
    EXPECT_EQ(fontOptions("ab", "utf8", "auto"), "");
}
