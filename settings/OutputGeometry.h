#pragma once
// Output picture size arithmetic: device limits, fitting a picture, and the 16-pixel rounding.

#include <QSize>
#include <QSizeF>
#include <QString>

namespace vireo {

// "320x240" (or "320X240") as width and height; a part that is not a number reads as 0.
QSize parseResolution(const QString& text);

int roundDownToEven(int value);

// How far an output size may stray from the picture's shape: 2 % of the width to height ratio.
inline constexpr double kShapeTolerance = 0.02;

// The multiples an output width and height are made of: even sizes everywhere, multiples of 16
// on the devices that need them.
struct SizeSteps {
    int width = 2;
    int height = 2;
};

// The one fitting rule every output size comes from (source analysis, device update, crop,
// later the dimension and cropping dialogs): the largest size of whole steps inside `box` whose
// width to height ratio is that of `shown` within kShapeTolerance. `shown` is the picture as it
// is seen, pixel width times the pixel's own width; a dimension below 10 is unknown and stands
// for the box's. A picture taller in proportion than the box fills its height and gets a
// narrower width; a wider one fills its width. Shapes too thin for any size of whole steps to
// come within the tolerance get the nearest size that fits.
QSize fitPicture(QSizeF shown, QSize box, SizeSteps steps = {});

// The device update: the previous output size brought to the device's maximum, keeping its shape.
// A width or height of 0 or less (a hand-edited list or settings file) stands for the maximum.
QSize deviceUpdateSize(QSize previous, QSize maximum);

// Devices that may show a source larger than it is.
bool mayEnlarge(const QString& device);

// The output size of a source picture (`shown` as above) on `device`, whose largest picture is
// `maximum`: fitted inside it, never larger than the picture except on the devices that may
// enlarge, in multiples of 16 on the devices that need them.
QSize sourceOutputSize(QSizeF shown, QSize maximum, const QString& device);

// The automatic dimensions of a crop: the output keeps its width and its height follows the
// kept area (`keptShown`, as seen), a multiple of 4 (of 16 on the devices that need it). Where
// that height would pass the device's maximum, the width shrinks in the same proportion.
QSize croppedOutputSize(QSizeF keptShown, int outputWidth, int maximumHeight,
                        const QString& device);

// Nearest multiple of 16, halves up.
int roundTo16(int value);

// The size as the device will receive it: rounded to 16 on the devices that need it, else as is.
QSize roundForDevice(QSize size, const QString& device);

} // namespace vireo
