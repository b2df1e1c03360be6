// The dimension dialogs' arithmetic: the preview scale, the positions a dialog opens on and the
// preview they give, half and full size, the proportions lock, and what Apply stores.

#include "task/OutputDimensions.h"

#include "settings/SettingsModel.h"
#include "task/NextTask.h"

#include <gtest/gtest.h>

using namespace vireo;

namespace {

// The dialog of a device as the device update leaves it.
OutputDimensions dialogFor(SettingsModel& settings, const char* device) {
    settings.setDevice(device);
    settings.applyDeviceUpdate();
    return OutputDimensions(dimensionStyleFor(device), settings.lMax(), settings.hMax(),
                            settings.coeff());
}

} // namespace

TEST(OutputDimensions, PreviewScaleOfEachWidthPreset) {
    // 0.69 in single precision lies just under 0.69: 68, not 69.
    const std::pair<double, int> cases[] = {{2.2, 220}, {2.0, 200}, {1.0, 100}, {1.1, 110},
                                            {1.5, 150}, {0.69, 68}, {0.4, 50},  {0.5, 50}};
    for (const auto& [coeff, scale] : cases)
        EXPECT_EQ(previewScale(coeff), scale) << coeff;
}

TEST(OutputDimensions, OpensOnTheOutputSizeWithThePreviewCentredInTheScreen) {
    struct Case {
        const char* device;
        const char *vidL, *vidH;
        DimensionStyle style;
        int width, height; // positions
        QSize shown;
        QRect preview;
    };
    const Case cases[] = {
        // Positions 80 and 60 are the PDA's maxima.
        {"PDA", "320", "240", DimensionStyle::Handheld, 80, 60, {320, 240}, {130, 71, 320, 240}},
        // 55 x 400 div 68 = 323, left 130 + (320 - 323) div 2 = 129 (toward zero); 44 x 400
        // div 68 = 258, top 71 + (240 - 258) div 2 = 62.
        {"iRiver H340",
         "220",
         "176",
         DimensionStyle::Handheld,
         55,
         44,
         {220, 176},
         {129, 62, 323, 258}},
        {"PC", "352", "288", DimensionStyle::Screen, 22, 18, {352, 288}, {164, 92, 352, 288}},
        // The screen offers multiples of 16 only, up to 512 x 384.
        {"Generic screen",
         "600",
         "250",
         DimensionStyle::Screen,
         32,
         15,
         {512, 240},
         {84, 116, 512, 240}},
        // A size that is no number opens at the minimum.
        {"PDA", "", "x", DimensionStyle::Handheld, 1, 1, {4, 4}, {288, 189, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        SettingsModel settings;
        OutputDimensions d = dialogFor(settings, c.device);
        EXPECT_EQ(d.style(), c.style);
        d.openOn(c.vidL, c.vidH);
        EXPECT_EQ(d.widthPosition(), c.width);
        EXPECT_EQ(d.heightPosition(), c.height);
        EXPECT_EQ(d.shownSize(), c.shown);
        EXPECT_EQ(d.previewRect(), c.preview);
    }
}

TEST(OutputDimensions, HalfAndFullSize) {
    SettingsModel settings;
    OutputDimensions d = dialogFor(settings, "PDA");
    d.openOn("320", "240");
    ASSERT_TRUE(d.offersHalfSize());
    d.halfOrFullSize();
    EXPECT_EQ(d.shownSize(), QSize(160, 120));
    EXPECT_FALSE(d.offersHalfSize()); // 40 is below 80 div 2 + 1
    d.halfOrFullSize();
    EXPECT_EQ(d.shownSize(), QSize(320, 240));
    EXPECT_TRUE(d.offersHalfSize());

    // Doubling stops at the maxima; halving at the minimum.
    d.openOn("120", "200");
    d.halfOrFullSize();
    EXPECT_EQ(d.shownSize(), QSize(240, 240));
    d.openOn("4", "4");
    ASSERT_FALSE(d.offersHalfSize());
    d.setWidthPosition(41);
    ASSERT_TRUE(d.offersHalfSize());
    d.halfOrFullSize();
    EXPECT_EQ(d.heightPosition(), 1); // 1 div 2 is held at the minimum
    d.halfOrFullSize();               // 20 offers full size
    EXPECT_EQ(d.widthPosition(), 40);
    EXPECT_EQ(d.heightPosition(), 2);
}

TEST(OutputDimensions, TheLockMovesTheOtherBarByItsFactor) {
    SettingsModel settings;
    OutputDimensions d = dialogFor(settings, "PDA");
    d.openOn("320", "240");
    d.setLocked(true);
    EXPECT_EQ(d.Coefficient(), 2666);
    d.setWidthPosition(40);
    EXPECT_EQ(d.heightPosition(), 30);
    // 45 x 2666 div 2000 = 59 for the width, whose own check then finds 44 against 45: no move.
    d.setHeightPosition(45);
    EXPECT_EQ(d.widthPosition(), 59);
    EXPECT_EQ(d.heightPosition(), 45);
    // A move of one leaves the other where it is.
    d.setWidthPosition(60);
    EXPECT_EQ(d.heightPosition(), 45);
    // Off: nothing follows.
    d.setLocked(false);
    d.setWidthPosition(20);
    EXPECT_EQ(d.heightPosition(), 45);
}

TEST(OutputDimensions, WithTheLockOnTheHeightFollowsTheLockNotTheHalving) {
    SettingsModel settings;
    OutputDimensions d = dialogFor(settings, "PDA");
    d.openOn("320", "180");
    d.setLocked(true); // 80 x 2000 div 45 = 3555
    d.halfOrFullSize();
    EXPECT_EQ(d.widthPosition(), 40);
    EXPECT_EQ(d.heightPosition(), 22);
    d.halfOrFullSize();
    EXPECT_EQ(d.widthPosition(), 80);
    EXPECT_EQ(d.heightPosition(), 45); // doubling would give 44
}

TEST(OutputDimensions, TheScreenLockAndALockLeftOnOpenOnTheOutputSize) {
    SettingsModel settings;
    OutputDimensions d = dialogFor(settings, "PC");
    d.openOn("512", "384");
    d.setLocked(true);
    EXPECT_EQ(d.Coefficient(), 32 * 32 * 16000 / (24 * 32));
    d.setWidthPosition(16);
    EXPECT_EQ(d.heightPosition(), 12);
    // Opened again on another shape, the lock keeps that shape, not the last one's.
    d.openOn("352", "128");
    EXPECT_EQ(d.shownSize(), QSize(352, 128));
    d.setWidthPosition(11);
    EXPECT_EQ(d.heightPosition(), 4);
}

TEST(OutputDimensions, ApplyStoresTheShownSizeRoundedWhereTheDeviceNeedsIt) {
    struct Case {
        const char* device;
        int width, height; // positions
        const char *vidL, *vidH;
    };
    const Case cases[] = {{"Archos JBMM10/20 series", 83, 63, "336", "256"},
                          {"Archos AV100/AV300 series", 83, 63, "336", "256"},
                          {"Archos AV300 series", 83, 63, "332", "252"},
                          {"PDA", 55, 41, "220", "164"},
                          {"PC", 22, 18, "352", "288"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        SettingsModel settings;
        NextTask task(settings);
        OutputDimensions d = dialogFor(settings, c.device);
        d.setWidthPosition(c.width);
        d.setHeightPosition(c.height);
        int changes = 0;
        QObject::connect(&task, &NextTask::changed, [&] { ++changes; });
        applyOutputDimensions(task, d);
        EXPECT_EQ(settings.vidL(), c.vidL);
        EXPECT_EQ(settings.vidH(), c.vidH);
        EXPECT_EQ(settings.hauteur(), c.vidH);
        EXPECT_TRUE(task.heightSetByHand);
        EXPECT_EQ(changes, 1);
    }
}
