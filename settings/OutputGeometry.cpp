#include "settings/OutputGeometry.h"

#include "settings/DeviceCatalogue.h"
#include "vocabulary/FieldHelpers.h"

#include <algorithm>
#include <climits>

namespace vireo {

namespace {

// Heights times widths can pass the int range for sizes read from files; the result is capped.
// Without a width to scale from there is no height either.
int scaledHeight(int height, int newWidth, int oldWidth) {
    if (oldWidth <= 0)
        return 0;
    return int(std::min<qint64>(qint64(height) * newWidth / oldWidth, INT_MAX));
}

bool isKnownDimension(int value) {
    return value >= 10;
}

} // namespace

QSize parseResolution(const QString& text) {
    const QString lower = text.toLower();
    return {ExtraitMot(lower, 1, u'x').toInt(), ExtraitMot(lower, 2, u'x').toInt()};
}

int roundDownToEven(int value) {
    return value / 2 * 2;
}

QSize deviceUpdateSize(QSize previous, QSize maximum) {
    const int width = previous.width() > 0 ? previous.width() : maximum.width();
    const int height = previous.height() > 0 ? previous.height() : maximum.height();
    const int fitted = std::min(scaledHeight(height, maximum.width(), width), maximum.height());
    return {roundDownToEven(maximum.width()), roundDownToEven(fitted)};
}

bool mayEnlarge(const QString& device) {
    return device == u"Archos AV100/AV300 series" || device == u"Archos JBMM10/20 series";
}

QSize fitSourceSize(QSize source, QSize maximum, bool enlargeAllowed) {
    const bool widthKnown = isKnownDimension(source.width());
    const bool heightKnown = isKnownDimension(source.height());
    const int width = widthKnown ? source.width() : maximum.width();
    const int height = heightKnown ? source.height() : maximum.height();
    QSize fitted(
        maximum.width(),
        std::min(roundDownToEven(scaledHeight(height, maximum.width(), width)), maximum.height()));
    if (widthKnown && heightKnown && !enlargeAllowed) {
        fitted.setWidth(std::min(fitted.width(), source.width()));
        fitted.setHeight(std::min(fitted.height(), source.height()));
    }
    return fitted;
}

int roundTo16(int value) {
    return (value + 8) / 16 * 16;
}

QSize roundForDevice(QSize size, const QString& device) {
    if (!roundsTo16(device))
        return size;
    return {roundTo16(size.width()), roundTo16(size.height())};
}

} // namespace vireo
