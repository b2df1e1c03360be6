/*
 * Turns a read offset and running counters into progress figures. fractionRead gives a share from
 * 0 to 1, and ProgressTracker::update derives the figures from such a share, remembering the last
 * position between calls to tell whether it moved.
 */
#include "tools/encoder-front/ProgressFigures.h"

#include <algorithm>
#include <cmath>

namespace vireo::front {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Converting a double outside the target's range is undefined, so both ends are clamped before the
// cast.
std::uint32_t truncatedValue(double value) {
    if (!(value > 0)) // also NaN
        return 0;
    return value >= 4294967295.0 ? 4294967295u : std::uint32_t(value);
}

} // namespace

double fractionRead(long long position, long long length) {
    if (length <= 1000 || position <= 0)
        return 0;
    return std::min(1.0, double(position) / double(length));
}

std::optional<ProgressFigures> ProgressTracker::update(double fraction, double seconds,
                                                       long long frames, long long bytesWritten) {
    const auto pos = static_cast<long long>(fraction * 10000);
    const bool changed = pos != m_lastPos;
    m_lastPos = pos;
    // Position 0 always passes, so speed is still reported while no progress can be measured.
    if (!changed && pos != 0)
        return std::nullopt;
    ProgressFigures figures;
    figures.pos = truncatedValue(double(pos));
    figures.writePos = pos != 0;
    if (seconds > 1)
        figures.speed = truncatedValue(std::round(double(frames) / seconds));
    // Tiny fractions would give wild projections. At 0.25 after 120 seconds, 480 - 120 = 360
    // seconds remain, so trem is 6.
    if (fraction > 0.001) {
        figures.trem = truncatedValue((seconds / fraction - seconds) / 60);
        figures.size = truncatedValue(double(bytesWritten) / fraction / kMegabyte);
    }
    return figures;
}

} // namespace vireo::front
