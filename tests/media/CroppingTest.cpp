// The cropping dialog's arithmetic and texts without its widgets: the preview and its sliders,
// the stored rectangle, the ratio lock, the mode switches, and the scripts and logs it shares
// with the encoder front.

#include "task/Cropping.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

// A PAL source shown 4:3 on a 320x240 output.
const CropFrame kPal = cropFrame(720, 576, 320, 240);

// Puts the given lines in front of filler, so with nine closing lines the last given line is the
// tenth from the end and the one before it the eleventh. The readDetectedCrop cases count their
// positions that way.
QStringList withClosing(QStringList lines, int closing) {
    for (int i = 0; i < closing; ++i)
        lines << QStringLiteral("closing line %1").arg(i);
    return lines;
}

// The ranges include both ends: 503 - 72 + 1 gives the 432 rows of the crop value, and 0..719 its
// 720 columns.
const QString kDetected = "[CROP] Crop area: X: 0..719  Y: 72..503  (-vf crop=720:432:0:72).";

} // namespace

// The preview keeps the source width and takes its height from the output's shape: 720 * 240 / 320
// = 540, not the 576 lines of the source. Each slider reaches half its side, 360 and 270, so two
// opposite curtains can meet but not cross.
TEST(CropFrame, PreviewHasTheSourceWidthAndTheOutputShape) {
    EXPECT_EQ(kPal.W, 720);
    EXPECT_EQ(kPal.H, 540);
    EXPECT_EQ(kPal.horizontalMaximum(), 360);
    EXPECT_EQ(kPal.verticalMaximum(), 270);
    // No width from the probe: a PAL frame is assumed.
    const CropFrame unknown = cropFrame(0, 0, 320, 180);
    // The assumed 720 columns at 320x180 give 720 * 180 / 320 = 405 preview lines, while the
    // source height falls back to 576 and stays separate from the preview's.
    EXPECT_EQ(unknown.W, 720);
    EXPECT_EQ(unknown.H, 405);
    EXPECT_EQ(unknown.sourceHeight, 576);
    // An output of no width cannot divide: the source's shape is shown.
    EXPECT_EQ(cropFrame(640, 480, 0, 240).H, 480);
}

// The scale is the smaller of (room width - controls) / W and (room height - controls) / H, held
// between 0.1 and 1.0.
TEST(CropFrame, APreviewTooLargeForTheScreenIsDrawnSmallerSoTheDialogFits) {
    struct Case {
        CropFrame frame;
        QSize room;
        double scale;
    };
    // The second PAL case is the exact limit: 1000 - 280 = 720 and 652 - 112 = 540, so the preview
    // just fills the room at full size. The upright phone's preview height is 1080 * 240 / 136,
    // cut to 1905.
    const Case cases[] = {
        // Everything that fits is drawn at its own size.
        {kPal, {1264, 976}, 1.0},
        {kPal, {1000, 652}, 1.0},
        // 2560x400 on the PDA (320x50): the width decides, (1264 - 280) / 2560.
        {cropFrame(2560, 400, 320, 50), {1264, 976}, 984.0 / 2560},
        // 1920x1080 on a 1024x768 screen: (1008 - 280) / 1920 against (720 - 112) / 1080.
        {cropFrame(1920, 1080, 320, 180), {1008, 720}, 728.0 / 1920},
        // A phone held upright on the PDA is too tall instead: (976 - 112) / 1905.
        {cropFrame(1080, 1920, 136, 240), {1264, 976}, 864.0 / 1905},
        // No room at all: small, never nothing.
        {kPal, {200, 100}, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 in %3x%4")
                         .arg(c.frame.W)
                         .arg(c.frame.H)
                         .arg(c.room.width())
                         .arg(c.room.height())
                         .toStdString());
        const double scale = previewDisplayScale(c.frame, c.room);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        // At the floor of 0.1 the fit is given up: a room 200 wide cannot hold even the 280 of the
        // controls. The two bounds are therefore checked only for larger scales.
        if (scale > 0.1) {
            EXPECT_LE(c.frame.W * scale + kCropControlsWidth, c.room.width());
            EXPECT_LE(c.frame.H * scale + kCropControlsHeight, c.room.height());
        }
    }
}

// Untouched sliders must not lose a line to rounding between preview and source pixels. With
// automatic dimensions off, hauteurOf hands back the given output height of 240.
TEST(CropFrame, OpeningAndClosingWithoutMovingStoresTheFullFrame) {
    const Curtains c = curtainsOf(kPal, noCrop(kPal));
    EXPECT_EQ(cropOf(kPal, c), (CropRect{720, 576, 0, 0}));
    EXPECT_EQ(hauteurOf(c, false, 320, 240), 240);
}

TEST(CropFrame, DetectedRectanglePlacesTheCurtainsAndComesBackRoundedDown) {
    const CropSliders s = restoreCrop(kPal, noCrop(kPal), {720, 432, 0, 72}, false);
    const Curtains c = curtainsOf(kPal, s);
    EXPECT_EQ(c.t, 67);
    EXPECT_EQ(c.h, 405);
    EXPECT_EQ(c.l, 0);
    EXPECT_EQ(c.w, 720);
    EXPECT_EQ(cropOf(kPal, c), (CropRect{720, 432, 0, 71}));
    // With automatic dimensions the output height follows the kept area, in fours.
    EXPECT_EQ(hauteurOf(c, true, 320, 240), 180);
}

TEST(CropFrame, RestoringOutOfRangeValuesClampsTheSlidersAndTheRatioLockKeepsTheSides) {
    CropSliders sides = noCrop(kPal);
    // The right slider runs backwards: 360 is an open side and 0 a curtain over half the picture,
    // so 300 stands for a curtain of 60. The bottom slider works the same way, with 270 as its
    // open end.
    sides.left = 40;
    sides.right = 300;
    // A rectangle wider than half the picture on the left, and one below the frame.
    const CropSliders s = restoreCrop(kPal, sides, {100, 1000, 600, -50}, false);
    // The rectangle is given as width, height, x and y. Its x of 600 stops at the slider's end,
    // 360, and its y of -50 at 0.
    EXPECT_EQ(s.left, 360);
    EXPECT_EQ(s.top, 0);
    EXPECT_GE(s.bottom, 0);
    EXPECT_LE(s.bottom, 270);
    // Under the ratio lock the sides come from the sliders passed in and only top and bottom from
    // the rectangle, because UpdateRatio works out the sides itself.
    const CropSliders locked = restoreCrop(kPal, sides, {720, 432, 0, 72}, true);
    EXPECT_EQ(locked.left, 40);
    EXPECT_EQ(locked.right, 300);
    EXPECT_EQ(locked.top, 67);
}

TEST(CropFrame, AutomaticHeightOfNoWidthKeepsTheOutputHeight) {
    // Both side curtains at their maximum on an even width leave nothing to divide by.
    CropSliders s = noCrop(kPal);
    // A left value of 360 and a right value of 0 each cover 360 of the 720 columns, so the kept
    // width is exactly 0. The automatic height divides by that width and must fall back to 240.
    s.left = 360;
    s.right = 0;
    const Curtains c = curtainsOf(kPal, s);
    ASSERT_EQ(c.w, 0);
    EXPECT_EQ(hauteurOf(c, true, 320, 240), 240);
}

TEST(CropRatio, SidesFollowTheRatioOneStepAtATime) {
    // The full 720x540 preview is 4:3 already, so the sides stay where they are and H2 reads 0.
    const RatioStep none = UpdateRatio(kPal, noCrop(kPal), "4:3");
    EXPECT_EQ(curtainsOf(kPal, none.sliders).w, 720);
    EXPECT_EQ(none.title, "Largeur:720 - Hauteur:540 - H2:0");

    CropSliders s = noCrop(kPal);
    // Curtains of 70 at the top and bottom leave 540 - 140 = 400 lines. At 4:3 these need 400 * 4
    // / 3 = 533 columns, which is H2, and each side takes (720 - 533) / 2 = 93 after rounding
    // down. The title's Largeur is still the width before the sides move.
    s.top = 70;
    s.bottom = 270 - 70;
    const RatioStep narrowed = UpdateRatio(kPal, s, "4:3");
    const Curtains c = curtainsOf(kPal, narrowed.sliders);
    EXPECT_EQ(c.l, 93);
    EXPECT_EQ(c.r, 93);
    EXPECT_EQ(narrowed.title, "Largeur:720 - Hauteur:400 - H2:533");

    // Wider than the kept area: the sides open, as far as their sliders go.
    s = noCrop(kPal);
    // The kept width is 720 - 400 = 320 at full height, but 16:9 asks for 540 * 16 / 9 = 960, more
    // than the picture has. The sides therefore stop at 0 instead of going negative.
    s.left = 200;
    s.right = 360 - 200;
    const RatioStep widened = UpdateRatio(kPal, s, "16:9");
    EXPECT_EQ(curtainsOf(kPal, widened.sliders).l, 0);
    EXPECT_EQ(curtainsOf(kPal, widened.sliders).r, 200 - 200);
}

// State 0 is manual, 10 automatic and 11 automatic with the ratio lock, so the lock never stands
// without automatic dimensions. Switching automatic off from 11 drops the lock as well, while
// releasing the lock goes back to 10. The ratio runs only on entering 11.
TEST(CropModes, TwoSwitchesActAsOneThreeStateControl) {
    struct Case {
        bool ratioClicked;
        int before, after;
        bool automatic, lock, ratioRuns;
    };
    const Case cases[] = {
        {false, 0, 10, true, false, false},  {true, 0, 11, true, true, true},
        {false, 10, 0, false, false, false}, {true, 10, 11, true, true, true},
        {false, 11, 0, false, false, false}, {true, 11, 10, true, false, false},
    };
    for (const Case& c : cases) {
        const CropModes m =
            c.ratioClicked ? ratioLockClicked(c.before) : automaticDimensionsClicked(c.before);
        SCOPED_TRACE(testing::Message() << c.before << (c.ratioClicked ? " ratio" : " auto"));
        EXPECT_EQ(m.ComboState, c.after);
        EXPECT_EQ(m.automaticDimensions, c.automatic);
        EXPECT_EQ(m.ratioLock, c.lock);
        EXPECT_EQ(m.runRatio, c.ratioRuns);
    }
}

TEST(CropInformation, LineShowsTheKeptAreaInSourcePixelsAndTheOutputSize) {
    // The source keeps 10 columns clear on both sides. The top of 72 comes back as 71 through the
    // preview's rounding, while the bottom stays 72, so the heights shown add up to 575 and not
    // 576.
    const CropSliders s = restoreCrop(kPal, noCrop(kPal), {700, 432, 10, 72}, false);
    CropInfoInput in{"1 - File to compress :", "2 - Output file :", 320, 240, false, {}};
    EXPECT_EQ(EcrireCrop(kPal, curtainsOf(kPal, s), in),
              "File to compress : : 700x432/10x71x10x72  ==>  Output file : : 320x240");
    in.automaticDimensions = true;
    // The automatic height is 320 * 405 / 700 = 185.1, lowered to the next multiple of four, 184.
    EXPECT_TRUE(EcrireCrop(kPal, curtainsOf(kPal, s), in).endsWith(" : 320x184"));
    // The language files' own spacing of the step titles.
    in.sourceCaption = "1  -  File to compress :";
    EXPECT_TRUE(EcrireCrop(kPal, curtainsOf(kPal, s), in).startsWith("File to compress : : "));
}

// The file name stands inside double quotes in a shell script, where a quote would end it and a
// dollar sign would start a variable. Both must carry a backslash, or the encoder would get
// another name.
TEST(CropDetection, ScriptRunsTheLauncherStepAndTheEncodersDetection) {
    EXPECT_EQ(cropDetectionScript("/films/a \"b\" $c.avi"),
              QStringList({"./LauMin.exe 0 1 \"Autodetect Cropping\"",
                           "./mencoder.exe \"/films/a \\\"b\\\" \\$c.avi\" -nosound -ofps 1 "
                           "-endpos 100 -vf cropdetect -ovc lavc -lavcopts vcodec=mpeg4:vme=0 "
                           "> 1.txt 2> 2.txt"}));
}

// The search starts at the tenth line from the end and moves away from it, so the line nearest the
// end wins. Eleven lines are enough for a result; ten are refused even when the tenth holds a
// crop.
TEST(CropDetection, ReadsTheFirstCropLineOfTheTenthToThirteenthFromTheEnd) {
    struct Case {
        const char* name;
        QStringList lines;
        std::optional<CropRect> crop;
    };
    const std::optional<CropRect> found = CropRect{720, 432, 0, 72};
    const Case cases[] = {
        {"the encoder front's layout", withClosing({"Starting", kDetected, kDetected}, 9), found},
        {"tenth before eleventh",
         withClosing({kDetected, QString(kDetected).replace("432", "430")}, 9),
         CropRect{720, 430, 0, 72}},
        {"thirteenth from the end", withClosing({kDetected, "a", "b", "c"}, 9), found},
        {"fourteenth is too far", withClosing({kDetected, "a", "b", "c", "d"}, 9), std::nullopt},
        {"ten lines are too few", withClosing({kDetected}, 9), std::nullopt},
        {"no crop line", withClosing({"Exiting...", "x", "y", "z"}, 9), std::nullopt},
        {"cut short", withClosing({"(-vf crop=720:43"}, 9), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readDetectedCrop(c.lines), c.crop) << c.name;
}

// The limits belong to the shorter class: 10 seconds still takes every 10th frame and 60 seconds
// every 25th. Each limit is tested together with the second after it.
TEST(FramePictures, StepAndCountFollowTheSourceLength) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "-frames 320 -speed 100 -vf framestep=10"},
        {10, "-frames 320 -speed 100 -vf framestep=10"},
        {11, "-frames 260 -speed 100 -vf framestep=25"},
        {60, "-frames 260 -speed 100 -vf framestep=25"},
        {61, "-frames 1200 -speed 100 -vf framestep=100"}};
    // The dollar sign in the path is escaped here as in the detection script.
    for (const auto& [seconds, options] : cases)
        EXPECT_EQ(frameGrabLine("/films/$a.avi", seconds),
                  QStringLiteral("./mplayer.exe %1 -vo jpeg -nosound \"/films/\\$a.avi\"")
                      .arg(QLatin1String(options)))
            << seconds;
}

TEST(FramePictures, ThumbnailListIsTheSortedPicturesThenNamesOfNoFile) {
    QTemporaryDir dir;
    // The files are made out of order and left empty, since the list depends on names alone. The
    // one not named by number must stay out of it.
    for (const char* name : {"00000002.jpg", "00000001.jpg", "00000010.jpg", "other.jpg"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList list = Couverture(dir.path());
    // Twelve filler names follow whatever pictures exist: 3 + 12 = 15 here, and 12 alone for the
    // missing folder below.
    ASSERT_EQ(list.size(), 15);
    EXPECT_EQ(list.mid(0, 3), QStringList({"00000001.jpg", "00000002.jpg", "00000010.jpg"}));
    for (const QString& filler : list.mid(3))
        EXPECT_EQ(filler, QLatin1String(kNoThumbnail));
    EXPECT_EQ(Couverture(dir.filePath("missing")).size(), 12);
}
