#pragma once
// FFmpeg's demuxing libraries, loaded when the front has to read a source itself. Linking them
// would load about 140 shared objects, resolved at once, before every encoding.

#include "vocabulary/facts/DemuxCalls.h"

#include <QString>
#include <optional>

namespace vireo::front {

struct LoadedDemuxCalls {
    std::optional<DemuxCalls> calls; // nothing when the libraries could not be loaded
    QString error;
};

// Loads the libraries of the version the front was built with (once; they stay loaded).
LoadedDemuxCalls loadDemuxCalls();

} // namespace vireo::front
