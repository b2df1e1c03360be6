/*
 * Pins the lookup tables behind the quality sliders, the size estimate and the status bar texts to
 * known numbers. Slider positions become bitrates, sample rates and channel names; the estimate
 * combines a video position with an audio bitrate, a duration and an output width; MAJBar lays the
 * texts out in panels of given widths. The tests call free functions on plain input structs, so
 * they share no state except the default QLocale, which one of them changes and puts back.
 */
#include "settings/Quality.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace vireo;

// The three points lie on one line, 80 kbps plus 14 for each position: 80 + 14 * 12 = 248 and 80 +
// 14 * 199 = 2866.
TEST(Quality, VideoBitrate) {
    EXPECT_EQ(videoBitrateKbps(0), 80);
    EXPECT_EQ(videoBitrateKbps(12), 248);
    EXPECT_EQ(videoBitrateKbps(199), 2866);
}

TEST(Quality, AudioTableRowsAgreeWithTheirHints) {
    struct Case {
        const char* hint;
        const char* rate;
        int kbps;
        const char* channels;
    };
    const Case cases[] = {
        {"22 KHz - 16 bits - Mono (24 kbps)", "22050", 24, "Mono"},
        {"32 KHz - 16 bits - Mono (32 kbps)", "32000", 32, "Mono"},
        {"44 KHz - 16 bits - Mono (48 kbps)", "44100", 48, "Mono"},
        {"44 KHz - 16 bits - Stereo (64 kbps)", "44100", 64, "Stereo"},
        {"44 KHz - 16 bits - Stereo (80 kbps)", "44100", 80, "Stereo"},
        {"44 KHz - 16 bits - Stereo (96 kbps)", "44100", 96, "Stereo"},
        {"44 KHz - 16 bits - Stereo (128 kbps)", "44100", 128, "Stereo"},
        {"44 KHz - 16 bits - Stereo (160 kbps)", "44100", 160, "Stereo"},
        {"44 KHz - 16 bits - Stereo (192 kbps)", "44100", 192, "Stereo"},
    };
    // The loop below indexes cases by position, so a table of another length has to end the test
    // here.
    ASSERT_EQ(audioQualityTable().size(), std::size(cases));
    for (int position = 1; position <= 9; ++position) {
        const AudioQualityRow& row = audioQualityRow(position);
        const Case& c = cases[position - 1];
        SCOPED_TRACE(position);
        EXPECT_EQ(row.position, position);
        EXPECT_STREQ(row.hint, c.hint);
        EXPECT_EQ(sampleRateText(row.sampleRateIndex), c.rate);
        EXPECT_EQ(audioBitrateKbps(row.bitrateIndex), c.kbps);
        EXPECT_STREQ(row.channels, c.channels);
    }
    // Positions outside 1 to 9 give the nearest end row instead of reading past the table.
    EXPECT_EQ(audioQualityRow(0).position, 1);
    EXPECT_EQ(audioQualityRow(12).position, 9);
}

TEST(Quality, SampleRatesAndAudioBitrates) {
    const char* rates[] = {"Original", "48000", "44100", "32000",
                           "24000",    "22050", "16000", "11025"};
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(sampleRateText(index), rates[index]);
        EXPECT_EQ(sampleRateUnit(index), index == 0 ? "" : "Hz");
    }
    // The bitrate falls as the index rises, so 0 is the high end here and 60 the low one.
    EXPECT_EQ(audioBitrateKbps(0), 256);
    EXPECT_EQ(audioBitrateKbps(40), 96);
    EXPECT_EQ(audioBitrateKbps(58), 24);
    EXPECT_EQ(audioBitrateKbps(60), 16);
}

class SizeEstimate : public ::testing::Test {
  protected:
    // A 90-minute source at 320x240, video position 12, 24 kbps audio.
    SizeEstimateInput ninetyMinutes{5400000, " ", 320, 12, 24};
};

TEST_F(SizeEstimate, WholeSourceAndCut) {
    ASSERT_TRUE(MAJTaille(ninetyMinutes));
    EXPECT_NEAR(*MAJTaille(ninetyMinutes), 180.9, 1e-9);
    EXPECT_EQ(sizeEstimateLabel(*MAJTaille(ninetyMinutes), "Final size"), ">Final size : 180,9Mo");

    SizeEstimateInput cut = ninetyMinutes;
    // The cut is in seconds, the source length in milliseconds: 600 s is a ninth of 5400 s, and
    // 180.9 / 9 = 20.1.
    cut.cutLength = "600";
    EXPECT_NEAR(*MAJTaille(cut), 20.1, 1e-9);
    EXPECT_EQ(sizeEstimateLabel(*MAJTaille(cut), ""), "> : 20,1Mo");
}

TEST_F(SizeEstimate, ACutThatIsNoNumberCountsAsNoCut) {
    for (const char* text : {"", " ", "abc"}) {
        SizeEstimateInput input = ninetyMinutes;
        input.cutLength = text;
        EXPECT_NEAR(*MAJTaille(input), 180.9, 1e-9) << '"' << text << '"';
    }
}

TEST_F(SizeEstimate, MarginFollowsTheOutputWidth) {
    // Each step is tested on both sides of its edge: 96 percent up to 259, 100 from 260, 108 from
    // 321 and 112 from 513.
    const std::pair<int, int> cases[] = {{220, 96},  {259, 96},  {260, 100}, {320, 100}, {321, 108},
                                         {352, 108}, {512, 108}, {513, 112}, {640, 112}};
    for (const auto& [width, margin] : cases) {
        SizeEstimateInput input = ninetyMinutes;
        input.outputWidth = width;
        EXPECT_NEAR(*MAJTaille(input), 180.9 * margin / 100, 1e-9) << width;
    }
}

TEST_F(SizeEstimate, NoEstimateWithoutADuration) {
    SizeEstimateInput input = ninetyMinutes;
    // A length of 1 ms still counts as no source; 2 ms, tested last, gives an estimate.
    input.vidsizeMs = 1;
    EXPECT_FALSE(MAJTaille(input));
    input.vidsizeMs = 0;
    EXPECT_FALSE(MAJTaille(input));
    input.cutLength = "600"; // a cut does not make up for a missing source
    EXPECT_FALSE(MAJTaille(input));
    input.vidsizeMs = 2;
    input.cutLength = " ";
    EXPECT_TRUE(MAJTaille(input));
}

TEST(SizeEstimateLabel, CommaWhateverTheLocale) {
    // A default-constructed QLocale copies the current default, which has to be put back because
    // the whole process shares it. The checks are EXPECT, not ASSERT, so a failure still reaches
    // that last line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(sizeEstimateLabel(1234.56, "Taille"), ">Taille : 1234,6Mo");
    EXPECT_EQ(sizeEstimateLabel(0, "Taille"), ">Taille : 0,0Mo");
    QLocale::setDefault(saved);
}

TEST(StatusBar, TenPanels) {
    StatusBarInput input;
    input.vidL = "320";
    input.vidH = "240";
    // The size panel takes its height from hauteur, not from vidH.
    input.hauteur = "236";
    input.videoPosition = 12;
    input.framerate = "10.000";
    input.sampleRateText = "22050";
    input.sampleRateUnit = "Hz";
    input.channelText = "Mono";
    input.audioBitrateText = "24";

    const std::pair<int, const char*> expected[] = {
        {44, "Video : "},
        {128, "Size : 320x236"},
        {76, "Bitrate : 248"},
        {120, "Framerate : original"},
        {4, ""},
        {44, "Audio : "},
        {136, "Hertz : 22050 Hz"},
        {52, "Mono"},
        {52, "24 kbps"},
        {80, "Audio Format : MP3"},
    };
    const QList<StatusPanel> panels = MAJBar(input);
    ASSERT_EQ(panels.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < panels.size(); ++i) {
        EXPECT_EQ(panels[i].width, expected[i].first) << "panel " << i;
        EXPECT_EQ(panels[i].text, expected[i].second) << "panel " << i;
    }
}

TEST(StatusBar, MissingHeightOriginalRateAndOverride) {
    StatusBarInput input;
    input.vidL = "640";
    input.vidH = "480";
    input.videoPosition = 199;
    input.framerateOverride = true;
    input.framerate = "25.000";
    input.sampleRateText = sampleRateText(0);
    input.sampleRateUnit = sampleRateUnit(0);
    input.dimensionsText = "Taille : ";

    // A height of 0 and a missing one both fall back to vidH.
    for (const char* hauteur : {"0", ""}) {
        input.hauteur = hauteur;
        EXPECT_EQ(MAJBar(input)[1].text, "Taille : 640x480") << '"' << hauteur << '"';
    }
    const QList<StatusPanel> panels = MAJBar(input);
    EXPECT_EQ(panels[2].text, "Bitrate : 2866");
    EXPECT_EQ(panels[3].text, "Framerate : 25.000");
    EXPECT_EQ(panels[6].text, "Hertz : Original ");
}
