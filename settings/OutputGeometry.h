#pragma once
// Output picture size arithmetic: device limits, fitting a source, and the 16-pixel rounding.

#include <QSize>
#include <QString>

namespace vireo {

// "320x240" (or "320X240") as width and height; a part that is not a number reads as 0.
QSize parseResolution(const QString& text);

int roundDownToEven(int value);

// The device update: the previous output size brought to the device's maximum width, keeping
// its aspect, the height capped at the maximum, both even. A width or height of 0 or less (a
// hand-edited list or settings file) stands for the device's maximum.
QSize deviceUpdateSize(QSize previous, QSize maximum);

// Devices that may show a source larger than it is.
bool mayEnlarge(const QString& device);

// A probed source of `source` fitted into `maximum` the same way. A dimension below 10 is
// unknown (the probe gave fewer than two digits) and stands for the maximum. Unless
// `enlargeAllowed`, a known source keeps each dimension that is smaller than the fitted one.
QSize fitSourceSize(QSize source, QSize maximum, bool enlargeAllowed);

// Nearest multiple of 16, halves up.
int roundTo16(int value);

// The size as the device will receive it: rounded to 16 on the devices that need it, else as is.
QSize roundForDevice(QSize size, const QString& device);

} // namespace vireo
