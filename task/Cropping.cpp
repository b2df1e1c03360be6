/*
 * Does the arithmetic of cropping on a preview frame that is as wide as the source but has the
 * output's shape, so only vertical values need converting to and from source pixels. Slider
 * positions become margins in curtainsOf, and cropOf and EcrireCrop turn those into source pixels
 * and text; restoreCrop goes the other way. The rest builds the commands that detect a crop or
 * grab frames, and reads their results back.
 */
#include "task/Cropping.h"

#include "vocabulary/FieldHelpers.h"
#include "vocabulary/ShellQuote.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace vireo {

namespace {

// What the sizes of the information line and MAJCrop read as source pixels vertically.
int toSource(const CropFrame& frame, int previewPixels) {
    // Integer division drops the fraction, so a round trip can lose a pixel: with H 540 and a
    // source height of 576, 100 becomes 106, and toPreview turns 106 into 99.
    return frame.H > 0 ? previewPixels * frame.sourceHeight / frame.H : previewPixels;
}

int toPreview(const CropFrame& frame, int sourcePixels) {
    return frame.sourceHeight > 0 ? sourcePixels * frame.H / frame.sourceHeight : sourcePixels;
}

// The step titles are written "1  -  File to compress :" in the language files as well as
// "1 - ...": the number goes whatever the blanks around its dash.
QString withoutStepNumber(QString caption, QChar number) {
    const QRegularExpression step(QStringLiteral("^\\s*%1\\s*-\\s*").arg(number));
    const QRegularExpressionMatch found = step.match(caption);
    if (found.hasMatch())
        caption.remove(found.capturedStart(), found.capturedLength());
    return caption;
}

} // namespace

// A 720x576 source with a 320x240 output gives H = 720 * 240 / 320 = 540. Without a source width
// both source sizes are replaced, even if a height was given.
CropFrame cropFrame(int sourceWidth, int sourceHeight, int vidL, int vidH) {
    if (sourceWidth <= 0) {
        sourceWidth = 720;
        sourceHeight = 576;
    }
    CropFrame frame;
    frame.W = sourceWidth;
    // An output without a width would leave no shape to show: the source's own is shown.
    frame.H = vidL > 0 && vidH > 0 ? sourceWidth * vidH / vidL : sourceHeight;
    frame.sourceHeight = sourceHeight > 0 ? sourceHeight : frame.H;
    return frame;
}

double previewDisplayScale(const CropFrame& frame, QSize room) {
    // Beyond this a preview would be too small to crop anything by eye; the dialog then runs
    // off a screen that small anyway.
    constexpr double kSmallest = 0.1;
    // Starting at 1.0 means a preview is shrunk but never enlarged. A room smaller than the
    // controls makes the quotient negative, which the final max lifts to kSmallest.
    double scale = 1.0;
    if (frame.W > 0)
        scale = std::min(scale, double(room.width() - kCropControlsWidth) / frame.W);
    if (frame.H > 0)
        scale = std::min(scale, double(room.height() - kCropControlsHeight) / frame.H);
    return std::max(scale, kSmallest);
}

CropSliders noCrop(const CropFrame& frame) {
    return {0, frame.horizontalMaximum(), 0, frame.verticalMaximum()};
}

CropSliders clamped(const CropFrame& frame, CropSliders s) {
    const int across = frame.horizontalMaximum(), down = frame.verticalMaximum();
    return {std::clamp(s.left, 0, across), std::clamp(s.right, 0, across),
            std::clamp(s.top, 0, down), std::clamp(s.bottom, 0, down)};
}

// The right and bottom sliders count backwards: at their maximum the margin is 0, which is why
// noCrop puts them there.
Curtains curtainsOf(const CropFrame& frame, const CropSliders& s) {
    Curtains c;
    c.l = s.left;
    c.r = frame.horizontalMaximum() - s.right;
    c.t = s.top;
    c.b = frame.verticalMaximum() - s.bottom;
    c.w = frame.W - (c.l + c.r);
    c.h = frame.H - (c.t + c.b);
    return c;
}

CropRect cropOf(const CropFrame& frame, const Curtains& c) {
    return {c.w, toSource(frame, c.h), c.l, toSource(frame, c.t)};
}

int hauteurOf(const Curtains& c, bool automaticDimensions, int vidL, int vidH) {
    if (!automaticDimensions || c.w <= 0)
        return vidH;
    // Dividing and multiplying by 4 rounds down to a multiple of 4: a kept area of 720x400 with
    // vidL 320 gives 177, then 176.
    return c.h * vidL / c.w / 4 * 4;
}

namespace {

// The output size the line ends with: the one the encode will have where it is known.
QString outputSizeText(const Curtains& c, const CropInfoInput& in) {
    const QSize size = in.outputSize.value_or(
        QSize(in.vidL, hauteurOf(c, in.automaticDimensions, in.vidL, in.vidH)));
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

// Each vertical value is truncated on its own, so they need not add up to the source height: with
// H 540, source height 576 and margins of 27 above and below, the line shows 518, 28 and 28,
// together 574.
QString EcrireCrop(const CropFrame& frame, const Curtains& c, const CropInfoInput& in) {
    const QString x = QStringLiteral("x");
    return withoutStepNumber(in.sourceCaption, u'1') + QStringLiteral(" : ") +
           QString::number(c.w) + x + QString::number(toSource(frame, c.h)) + u'/' +
           QString::number(c.l) + x + QString::number(toSource(frame, c.t)) + x +
           QString::number(c.r) + x + QString::number(toSource(frame, c.b)) +
           QStringLiteral("  ==>  ") + withoutStepNumber(in.destinationCaption, u'2') +
           QStringLiteral(" : ") + outputSizeText(c, in);
}

CropSliders restoreCrop(const CropFrame& frame, const CropSliders& current, const CropRect& crop,
                        bool ratioLock) {
    const int height = toPreview(frame, crop[1]);
    const int top = toPreview(frame, crop[3]);
    CropSliders s = current;
    // Under the ratio lock the left and right sliders keep their current positions and only the
    // vertical part of the crop is restored.
    if (!ratioLock) {
        s.left = crop[2];
        s.right = frame.horizontalMaximum() - ((frame.W - crop[0]) - crop[2]);
    }
    s.top = top;
    s.bottom = frame.verticalMaximum() - ((frame.H - height) - top);
    return clamped(frame, s);
}

RatioStep UpdateRatio(const CropFrame& frame, const CropSliders& sliders, const QString& ratio) {
    const int r1 = ExtraitMot(ratio, 1, u':').toInt();
    const int r2 = ExtraitMot(ratio, 2, u':').toInt();
    const Curtains c = curtainsOf(frame, sliders);
    // For "4:3" and a kept area of 720x400, wanted is 533, so each side moves in by 93 and the
    // width becomes 534. The tolerance of one pixel then stops further steps, as halving can leave
    // an odd pixel over. A ratio without a usable second number leaves the width alone.
    int wanted = r2 > 0 ? c.h * r1 / r2 : c.w;
    CropSliders s = sliders;
    if (wanted - 1 > c.w) {
        const int d = (wanted - c.w) / 2;
        s.left -= d;
        s.right += d;
    } else if (wanted + 1 < c.w) {
        const int d = (c.w - wanted) / 2;
        s.left += d;
        s.right -= d;
    } else {
        wanted = 0;
    }
    // The text gives the width and height from before this step, and H2 is 0 when no step was
    // needed. Clamping can hold one side at the edge, so a step may widen the area by less than
    // asked.
    return {clamped(frame, s),
            QStringLiteral("Largeur:%1 - Hauteur:%2 - H2:%3").arg(c.w).arg(c.h).arg(wanted)};
}

CropModes automaticDimensionsClicked(int ComboState) {
    if (ComboState == 10 || ComboState == 11)
        return {0, false, false, false};
    return {10, true, false, false};
}

CropModes ratioLockClicked(int ComboState) {
    // Releasing the lock falls back to 10, not to 0, whereas automaticDimensionsClicked leads from
    // both 10 and 11 to 0.
    if (ComboState == 11)
        return {10, true, false, false};
    return {11, true, true, true};
}

QStringList cropDetectionScript(const QString& source) {
    // The four texts are filled in by one arg call, so a "%1" inside the source path is not taken
    // for a placeholder.
    return {QStringLiteral("./%1 0 1 \"Autodetect Cropping\"").arg(QLatin1String(tools::kLauncher)),
            QStringLiteral("./%1 %2 -nosound -ofps 1 -endpos 100 -vf cropdetect -ovc lavc "
                           "-lavcopts vcodec=mpeg4:vme=0 > %3 2> %4")
                .arg(QLatin1String(tools::kEncoder), shellDoubleQuoted(source),
                     QLatin1String(tools::kOutputLog), QLatin1String(tools::kErrorLog))};
}

std::optional<CropRect> readDetectedCrop(const QStringList& lines) {
    const qsizetype n = lines.size();
    if (n <= 10)
        return std::nullopt;
    // Looks only at the 10th to 13th lines from the end, the latest first. The second bound keeps
    // the index from going below 0 when there are just 11 or 12 lines.
    for (qsizetype fromEnd = 10; fromEnd <= 13 && fromEnd <= n; ++fromEnd) {
        const QString& line = lines[n - fromEnd];
        if (!line.contains(QLatin1String("crop=")))
            continue;
        // Takes what stands between the first "=" and the next ")": "crop=704:560:8:8)" yields
        // width 704, height 560, left 8 and top 8.
        const QString value = ExtraitMot(ExtraitMot(line, 2, u'='), 1, u')');
        CropRect crop{};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            crop[i] = ExtraitMot(value, i + 1, u':').toInt(&ok);
            // A line cut short by a killed encoder gives no rectangle rather than a wrong one.
            if (!ok)
                return std::nullopt;
        }
        return crop;
    }
    return std::nullopt;
}

QString frameGrabLine(const QString& source, qint64 durationSeconds) {
    // These values serve sources of up to 10 seconds, including a duration of 0; exactly 60
    // seconds still falls in the middle case.
    int frames = 320, step = 10;
    if (durationSeconds > 60)
        frames = 1200, step = 100;
    else if (durationSeconds > 10)
        frames = 260, step = 25;
    // The source goes in last, so that a "%" and digit in its path cannot be replaced by a later
    // arg.
    return QStringLiteral("./%1 -frames %2 -speed 100 -vf framestep=%3 -vo jpeg -nosound %4")
        .arg(QLatin1String(tools::kPlayer))
        .arg(frames)
        .arg(step)
        .arg(shellDoubleQuoted(source));
}

QStringList Couverture(const QString& folder) {
    QStringList list =
        QDir(folder).entryList({QStringLiteral("00000*.jpg")}, QDir::Files, QDir::Name);
    // The placeholders are added whatever was found, so a caller can read twelve entries even from
    // an empty folder; five pictures give seventeen. The pictures come first, as bare file names
    // without the folder.
    for (int i = 0; i < 12; ++i)
        list << QLatin1String(kNoThumbnail);
    return list;
}

} // namespace vireo
