#include "settings/OutputGeometry.h"
#include "settings/DeviceCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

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

TEST(OutputGeometry, DeviceUpdateKeepsTheShapeAtTheNewMaximum) {
    struct Case {
        QSize previous;
        const char* device;
        QSize expected;
    };
    const Case cases[] = {
        {{320, 240}, "VGA (e800)", {640, 480}},
        {{320, 136}, "Smartphone", {220, 94}}, // 93.5: the nearest even height
        {{640, 480}, "PDA", {320, 240}},
        {{720, 576}, "Smartphone", {220, 176}},
        {{320, 240}, "Tungsten T3", {426, 320}}, // the height is the limit: the width shrinks
        {{300, 200}, "PDA", {320, 214}},
        {{640, 360}, "Archos AV100/AV300 series", {640, 360}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deviceUpdateSize(c.previous, maximumOf(c.device)), c.expected) << c.device;
}

TEST(OutputGeometry, DeviceUpdateTakesMissingSizesAsTheMaximum) {
    const QSize vga(640, 480);
    EXPECT_EQ(deviceUpdateSize({0, 240}, vga), QSize(640, 240));
    EXPECT_EQ(deviceUpdateSize({320, 0}, vga), QSize(320, 480)); // 320x480 as it is
    EXPECT_EQ(deviceUpdateSize({0, 0}, vga), vga);
    EXPECT_EQ(deviceUpdateSize({-320, 240}, vga), QSize(640, 240));
    EXPECT_EQ(deviceUpdateSize({0, 0}, {0, 0}), QSize(0, 0));
    // A shape no size of whole steps can show still gets a size inside the maximum.
    const QSize thin = deviceUpdateSize({1, INT_MAX}, vga);
    EXPECT_TRUE(thin.width() >= 2 && thin.width() <= 640 && thin.height() <= 480);
}

// Every device of the catalogue, every kind of source: the output keeps the picture's shape as
// it is shown within 2 %, stays inside the device's maximum in the device's steps, is never
// larger than the source on the devices that do not enlarge, and fills the maximum on one side
// (or is the source's own size) to within one step and the shape tolerance.
TEST(OutputGeometry, EverySourceKeepsItsShapeOnEveryDevice) {
    struct Source {
        QSize pixels;
        double pixelWidth; // 1 square; 16/15 a PAL 4:3 picture, 64/45 a PAL 16:9 one
    };
    const Source sources[] = {
        {{640, 480}, 1.0},         {{1280, 720}, 1.0},        {{1920, 1080}, 1.0},
        {{720, 576}, 16.0 / 15.0}, {{720, 576}, 64.0 / 45.0}, {{1080, 1920}, 1.0},
        {{321, 241}, 1.0},         {{160, 120}, 1.0},
    };
    for (const DeviceInfo& device : deviceCatalogue()) {
        const QSize maximum(device.maxWidth, device.maxHeight);
        const int step = roundsTo16(device.name) ? 16 : 2;
        for (const Source& source : sources) {
            const QSizeF shown(source.pixels.width() * source.pixelWidth, source.pixels.height());
            const QSize out = sourceOutputSize(shown, maximum, device.name);
            const double ratio = shown.width() / shown.height();
            const std::string what =
                std::string(device.name) + " " + std::to_string(source.pixels.width()) + "x" +
                std::to_string(source.pixels.height()) + " -> " + std::to_string(out.width()) +
                "x" + std::to_string(out.height());
            EXPECT_NEAR(double(out.width()) / out.height() / ratio, 1.0, 0.02) << what;
            EXPECT_LE(out.width(), maximum.width()) << what;
            EXPECT_LE(out.height(), maximum.height()) << what;
            EXPECT_EQ(out.width() % step, 0) << what;
            EXPECT_EQ(out.height() % step, 0) << what;
            QSize bound = maximum;
            if (!mayEnlarge(device.name)) {
                bound = bound.boundedTo(shown.toSize());
                EXPECT_LE(out.width(), shown.width()) << what;
                EXPECT_LE(out.height(), shown.height()) << what;
            }
            const double fill = std::max(double(out.width() + step) / bound.width(),
                                         double(out.height() + step) / bound.height());
            EXPECT_GE(fill, 0.98) << what;
        }
    }
}

TEST(OutputGeometry, SizesThatUsedToBeStretched) {
    struct Case {
        QSizeF shown;
        const char* device;
        QSize expected;
    };
    const Case cases[] = {
        {{640, 480}, "Tungsten T3", {426, 320}},                 // 4:3 on a 3:2 screen
        {{1080, 1920}, "PDA", {136, 240}},                       // a phone held upright
        {{1080, 1920}, "Tungsten T3", {180, 320}},               //
        {{1024, 576}, "PDA", {320, 180}},                        // 720x576 shown 16:9
        {{768, 576}, "PDA", {320, 240}},                         // 720x576 shown 4:3
        {{1920, 1080}, "Archos AV100/AV300 series", {624, 352}}, // 640x368 would be 2.2 % off
        {{1920, 1080}, "Archos JBMM10/20 series", {336, 192}},
        {{160, 120}, "Archos AV100/AV300 series", {640, 480}}, // this one enlarges
        {{160, 120}, "PDA", {160, 120}},
        {{720, 0}, "PDA", {320, 106}}, // unknown height: the maximum's
        {{0, 0}, "PDA", {320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sourceOutputSize(c.shown, maximumOf(c.device), c.device), c.expected)
            << c.device << " " << c.shown.width() << "x" << c.shown.height();
}

// With a crop the output keeps its width and the height follows the kept area, a multiple of
// 4 (16 on the rounding devices); a kept area taller than the device allows narrows the width.
TEST(OutputGeometry, ACropKeepsTheKeptAreasShape) {
    struct Case {
        QSizeF kept;
        int outputWidth;
        const char* device;
        QSize expected;
    };
    const Case cases[] = {
        {{200, 100}, 320, "PDA", {320, 160}},
        {{720, 432}, 320, "PDA", {320, 192}},
        {{1280, 536}, 640, "VGA (e800)", {640, 268}}, // 267.9: the nearest multiple of 4
        {{100, 200}, 320, "PDA", {120, 240}},         // taller than the screen allows
        {{200, 100}, 640, "Archos AV100/AV300 series", {640, 320}},
        {{720, 405}, 320, "Archos JBMM10/20 series", {288, 160}}, // 320x176 is 2.3 % off
    };
    for (const Case& c : cases) {
        const QSize out =
            croppedOutputSize(c.kept, c.outputWidth, maximumOf(c.device).height(), c.device);
        EXPECT_EQ(out, c.expected) << c.device << " " << c.kept.width() << "x" << c.kept.height();
    }
    // Every device, a 16:9 source cropped to a 2.35:1 band.
    for (const DeviceInfo& device : deviceCatalogue()) {
        const QSize maximum(device.maxWidth, device.maxHeight);
        const QSize full = sourceOutputSize({1280, 720}, maximum, device.name);
        const QSize out =
            croppedOutputSize({1280, 544}, full.width(), maximum.height(), device.name);
        EXPECT_NEAR(double(out.width()) / out.height() / (1280.0 / 544), 1.0, 0.02) << device.name;
        EXPECT_LE(out.width(), full.width()) << device.name;
        EXPECT_EQ(out.height() % (roundsTo16(device.name) ? 16 : 4), 0) << device.name;
    }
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
