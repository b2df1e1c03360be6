/*
 * Reduces the angle of a stream's display matrix to a count of quarter turns.
 */
#include "media/DisplayRotation.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>

namespace vireo {

int shownQuarterTurns(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    // The angle the matrix turns the picture by, counterclockwise, within [-180, 180].
    const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // A matrix that cannot be resolved to an angle gives NaN, which lround cannot convert.
    if (!std::isfinite(degrees))
        return 0;
    const long quarters = std::lround(degrees / 90.0);
    // % keeps the sign in C++: -90 degrees gives -1, then 3.
    return int(((quarters % 4) + 4) % 4);
}

} // namespace vireo
