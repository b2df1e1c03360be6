/*
 * Works out picture sizes by arithmetic alone, keeping no state between calls. The functions that
 * call fitPicture only prepare its input: they choose the box the picture must stay in and the
 * steps its sides are made of, and fitPicture does the scaling and rounding. The device name
 * decides just two things here, the step size and whether a picture may be enlarged.
 */
#include "settings/OutputGeometry.h"

#include "settings/DeviceCatalogue.h"
#include "vocabulary/FieldHelpers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vireo {

namespace {

bool isKnownDimension(double value) {
    return value >= 10;
}

int floorTo(double value, int step) {
    return int(std::floor(value / step)) * step;
}

int nearestTo(double value, int step) {
    return int(std::lround(value / step)) * step;
}

double shapeError(QSize size, double ratio) {
    return std::abs(double(size.width()) / size.height() / ratio - 1.0);
}

SizeSteps stepsFor(const QString& device) {
    if (roundsTo16(device))
        return {16, 16};
    return {};
}

} // namespace

QSize parseResolution(const QString& text) {
    const QString lower = text.toLower();
    return {ExtraitMot(lower, 1, u'x').toInt(), ExtraitMot(lower, 2, u'x').toInt()};
}

int roundDownToEven(int value) {
    return value / 2 * 2;
}

QSize fitPicture(QSizeF shown, QSize box, SizeSteps steps) {
    // A box smaller than one step is returned as it is, with negatives as 0. Past this point both
    // clamps below have a lower bound no higher than their upper one, as std::clamp requires.
    if (box.width() < steps.width || box.height() < steps.height)
        return {std::max(box.width(), 0), std::max(box.height(), 0)};
    const double width = isKnownDimension(shown.width()) ? shown.width() : box.width();
    const double height = isKnownDimension(shown.height()) ? shown.height() : box.height();
    const double ratio = width / height;
    const double scale = std::min(box.width() / width, box.height() / height);

    // From the nearest width that fits down: the first whose nearest height keeps the shape.
    // Rounding both sides to steps can miss by more than the tolerance (16:9 at 640 wide in
    // steps of 16 is 640x368, 2.2 % off), so a slightly narrower width is tried.
    const int widest = std::clamp(nearestTo(width * scale, steps.width), steps.width,
                                  floorTo(box.width(), steps.width));
    // With 1280x720 in a 640x480 box and steps of 16, the loop rejects 640x368, then returns
    // 624x352, which is 0.3 % off.
    std::optional<QSize> nearest;
    for (int w = widest; w >= steps.width; w -= steps.width) {
        const int h = std::clamp(nearestTo(w / ratio, steps.height), steps.height,
                                 floorTo(box.height(), steps.height));
        const QSize candidate(w, h);
        if (shapeError(candidate, ratio) <= kShapeTolerance)
            return candidate;
        // Strictly smaller, so of equally poor candidates the wider one stays.
        if (!nearest || shapeError(candidate, ratio) < shapeError(*nearest, ratio))
            nearest = candidate;
    }
    // Surely set: widest is at least one step, so the loop body runs at least once.
    return *nearest;
}

QSize deviceUpdateSize(QSize previous, QSize maximum) {
    const int width = previous.width() > 0 ? previous.width() : maximum.width();
    const int height = previous.height() > 0 ? previous.height() : maximum.height();
    // A side of 1 to 9 gets this far but counts as unknown in fitPicture. Small sizes grow:
    // 320x240 under 640x480 becomes 640x480.
    return fitPicture(QSizeF(width, height), maximum);
}

bool mayEnlarge(const QString& device) {
    return device == u"Archos AV100/AV300 series" || device == u"Archos JBMM10/20 series";
}

QSize sourceOutputSize(QSizeF shown, QSize maximum, const QString& device) {
    QSize box = maximum;
    // Not larger than the picture: bounded by its own size when both sides are known.
    if (!mayEnlarge(device) && isKnownDimension(shown.width()) &&
        isKnownDimension(shown.height())) {
        const SizeSteps steps = stepsFor(device);
        // At least one step a side: a picture 10 wide in steps of 16 would floor to 0 and leave
        // fitPicture nothing to choose from.
        box = box.boundedTo(QSize(std::max(floorTo(shown.width(), steps.width), steps.width),
                                  std::max(floorTo(shown.height(), steps.height), steps.height)));
    }
    return fitPicture(shown, box, stepsFor(device));
}

QSize croppedOutputSize(QSizeF keptShown, int outputWidth, int maximumHeight,
                        const QString& device) {
    SizeSteps steps = stepsFor(device);
    // A kept area of 640x300 at 320 wide asks for 150 and gets 152. Steps of 16 stay 16.
    steps.height = std::max(steps.height, 4);
    return fitPicture(keptShown, QSize(outputWidth, maximumHeight), steps);
}

int roundTo16(int value) {
    return (value + 8) / 16 * 16;
}

QSize roundForDevice(QSize size, const QString& device) {
    if (!roundsTo16(device))
        return size;
    // Each side is rounded by itself, whatever the shape: 320x180 becomes 320x176.
    return {roundTo16(size.width()), roundTo16(size.height())};
}

} // namespace vireo
