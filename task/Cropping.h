#pragma once
// The cropping dialog without its widgets: the preview's geometry, the four curtains and their
// sliders, the crop rectangle they give (Crop1..Crop4, Hauteur), the ratio lock, the two mode
// switches, the crop-detection and frame-grab scripts and what the dialog reads back from them.

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vireo {

// Width, height, left and top of the kept area in source pixels (Crop1..Crop4).
using CropRect = std::array<int, 4>;

// The preview: as wide as the source, as high as the output's shape makes it (W x H), and the
// source height its vertical pixels convert to.
struct CropFrame {
    int W = 720;
    int H = 540;
    int sourceHeight = 576;

    int horizontalMaximum() const { return W / 2; }
    int verticalMaximum() const { return H / 2; }
};

// H = source width x VidH div VidL; a source of unknown width counts as 720 x 576.
CropFrame cropFrame(int sourceWidth, int sourceHeight, int vidL, int vidH);

// The dialog is the preview and, beside and under it, its controls: W + 280 wide, H + 112 high.
inline constexpr int kCropControlsWidth = 280;
inline constexpr int kCropControlsHeight = 112;

// How much smaller than W x H the preview is drawn so that the dialog fits in `room`, the
// client area the screen leaves: 1 for every source that fits, so that preview pixels are screen
// pixels; below for a very wide (or tall) source. Only the drawing shrinks: the sliders and all
// the arithmetic stay in preview pixels.
double previewDisplayScale(const CropFrame& frame, QSize room);

// The four slider positions. The left and top ones give their curtain's size; the right and
// bottom ones give the maximum less it, so that "no crop" is 0, maximum, 0, maximum.
struct CropSliders {
    int left = 0, right = 0, top = 0, bottom = 0;
};
CropSliders noCrop(const CropFrame& frame);
// Each position clamped into its slider's range.
CropSliders clamped(const CropFrame& frame, CropSliders sliders);

// Curtain sizes and the kept area, in preview pixels.
struct Curtains {
    int l = 0, t = 0, r = 0, b = 0;
    int w = 0, h = 0;
};
Curtains curtainsOf(const CropFrame& frame, const CropSliders& sliders);

// MAJCrop's rectangle: the kept area with its vertical values in source pixels.
CropRect cropOf(const CropFrame& frame, const Curtains& c);

// MAJCrop's Hauteur: VidH, or with automatic dimensions the kept area's height at the output's
// width, a multiple of 4. A kept area of no width keeps VidH.
int hauteurOf(const Curtains& c, bool automaticDimensions, int vidL, int vidH);

// EcrireCrop: the information line over the preview.
struct CropInfoInput {
    QString sourceCaption;      // the main window's source step title
    QString destinationCaption; // its destination step title
    int vidL = 0, vidH = 0;
    bool automaticDimensions = false;
    // The output size as it will be encoded, where known; it replaces the computed one.
    std::optional<QSize> outputSize;
};
QString EcrireCrop(const CropFrame& frame, const Curtains& c, const CropInfoInput& in);

// restoreCrop: the slider positions that show the rectangle (source pixels). With the ratio
// lock on, the side sliders stay where they are.
CropSliders restoreCrop(const CropFrame& frame, const CropSliders& current, const CropRect& crop,
                        bool ratioLock);

// UpdateRatio: the side sliders moved towards the width the ratio asks for at the kept height,
// and the dialog's title.
struct RatioStep {
    CropSliders sliders;
    QString title;
};
RatioStep UpdateRatio(const CropFrame& frame, const CropSliders& sliders, const QString& ratio);

inline const QStringList kCropRatios = {QStringLiteral("4:3"), QStringLiteral("16:11"),
                                        QStringLiteral("16:10"), QStringLiteral("16:9")};

// The two switches as one control (ComboState): 0 neither, 10 automatic dimensions, 11 both.
struct CropModes {
    int ComboState = 0;
    bool automaticDimensions = false;
    bool ratioLock = false;
    bool runRatio = false; // UpdateRatio runs after this click
};
CropModes automaticDimensionsClicked(int ComboState);
CropModes ratioLockClicked(int ComboState);

// The detection script "temp.sh": the launcher's step line, then the encoder reading the first
// 100 seconds at one frame a second through its crop-detection filter.
QStringList cropDetectionScript(const QString& source);

// The crop the encoder's messages ("1.txt" as lines) report, or nothing when they hold no
// detection line where it is looked for (the 10th to 13th line from the end).
std::optional<CropRect> readDetectedCrop(const QStringList& lines);

// The frame-grab script line: every n-th frame as "00000001.jpg"..., by the source's length.
QString frameGrabLine(const QString& source, qint64 durationSeconds);

// Couverture: the frame pictures of the folder, sorted, then twelve names of no file, so that
// entries 0 to 8 always exist.
QStringList Couverture(const QString& folder);
inline constexpr char kNoThumbnail[] = "zzzzzzzzzzzzzzzzz";

} // namespace vireo
