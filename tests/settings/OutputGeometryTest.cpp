#include "settings/OutputGeometry.h"
#include "settings/DeviceCatalogue.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vireo;

namespace {

QSize maximumOf(const char* device) {
    return parseResolution(getResolution(device));
}

} // namespace

TEST(OutputGeometry, ParsesResolutionTexts) {
    EXPECT_EQ(parseResolution("320x240"), QSize(320, 240));
    EXPECT_EQ(parseResolution("720X576"), QSize(720, 576));
    EXPECT_EQ(parseResolution("640"), QSize(640, 0));
    EXPECT_EQ(parseResolution("axb"), QSize(0, 0));
    EXPECT_EQ(parseResolution(""), QSize(0, 0));
}

TEST(OutputGeometry, DeviceUpdateKeepsTheAspectAtTheNewMaximum) {
    struct Case {
        QSize previous;
        const char* device;
        QSize expected;
    };
    const Case cases[] = {
        {{320, 240}, "VGA (e800)", {640, 480}},
        {{320, 136}, "Smartphone", {220, 92}}, // 136 x 220 div 320 = 93, made even
        {{640, 480}, "PDA", {320, 240}},
        {{720, 576}, "Smartphone", {220, 176}},
        {{320, 240}, "Tungsten T3", {480, 320}}, // 360 capped at the maximum height
        {{300, 200}, "PDA", {320, 212}},         // 213 made even
        {{640, 360}, "Archos AV100/AV300 series", {640, 360}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deviceUpdateSize(c.previous, maximumOf(c.device)), c.expected) << c.device;
}

TEST(OutputGeometry, DeviceUpdateTakesMissingSizesAsTheMaximum) {
    const QSize vga(640, 480);
    EXPECT_EQ(deviceUpdateSize({0, 240}, vga), QSize(640, 240));
    EXPECT_EQ(deviceUpdateSize({320, 0}, vga), QSize(640, 480)); // 960 capped
    EXPECT_EQ(deviceUpdateSize({0, 0}, vga), vga);
    EXPECT_EQ(deviceUpdateSize({-320, 240}, vga), QSize(640, 240));
    EXPECT_EQ(deviceUpdateSize({1, INT_MAX}, vga), vga);
    EXPECT_EQ(deviceUpdateSize({0, 0}, {0, 0}), QSize(0, 0));
}

TEST(OutputGeometry, FitsASourceIntoTheMaximum) {
    struct Case {
        QSize source;
        bool enlargeAllowed;
        QSize expected;
    };
    const QSize pda(320, 240);
    const Case cases[] = {
        {{640, 480}, false, {320, 240}},
        {{720, 576}, false, {320, 240}}, // 256 capped at 240
        {{160, 120}, false, {160, 120}}, // no enlarging
        {{160, 120}, true, {320, 240}},
        {{300, 50}, false, {300, 50}},   // each dimension kept where smaller
        {{161, 121}, false, {161, 121}}, // source sizes are kept as they are, odd or not
        {{0, 0}, false, {320, 240}},     // unknown size: the maximum
        {{720, 0}, false, {320, 106}},   // 240 x 320 div 720
        {{0, 480}, false, {320, 240}},
        {{9, 9}, false, {320, 240}}, // a one-digit size is no size
        {{-640, 480}, false, {320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitSourceSize(c.source, pda, c.enlargeAllowed), c.expected)
            << c.source.width() << "x" << c.source.height() << " enlarge " << c.enlargeAllowed;

    EXPECT_EQ(fitSourceSize({0, 0}, {0, 0}, false), QSize(0, 0));
}

TEST(OutputGeometry, OnlyTwoArchosModelsEnlarge) {
    EXPECT_TRUE(mayEnlarge("Archos AV100/AV300 series"));
    EXPECT_TRUE(mayEnlarge("Archos JBMM10/20 series"));
    EXPECT_FALSE(mayEnlarge("Archos AV300 series"));
    EXPECT_FALSE(mayEnlarge("PDA"));
    EXPECT_EQ(fitSourceSize({320, 180}, maximumOf("Archos AV100/AV300 series"),
                            mayEnlarge("Archos AV100/AV300 series")),
              QSize(640, 360));
}

TEST(OutputGeometry, SixteenPixelRoundingOnlyForTwoArchosModels) {
    struct Case {
        const char* device;
        QSize size;
        QSize expected;
    };
    const Case cases[] = {
        {"Archos JBMM10/20 series", {352, 234}, {352, 240}},
        {"Archos JBMM10/20 series", {270, 264}, {272, 272}},
        {"Archos AV100/AV300 series", {640, 360}, {640, 368}}, // a half step goes up
        {"Archos AV100/AV300 series", {320, 180}, {320, 176}},
        {"Archos AV300 series", {640, 360}, {640, 360}},
        {"Smartphone", {220, 164}, {220, 164}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundForDevice(c.size, c.device), c.expected) << c.device;

    EXPECT_EQ(roundTo16(7), 0);
    EXPECT_EQ(roundTo16(8), 16);
    EXPECT_EQ(roundTo16(360), 368);
}
