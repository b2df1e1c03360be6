#include "task/SourceProbe.h"

#include "media/EnumVidFields.h"
#include "media/MediaDetails.h"

namespace vireo {

SourceProbe probeSource(const QString& path) {
    const EnumVid record = GetMediaDetails(path);
    SourceProbe probe{enumVidFields(record), std::nullopt};
    const QString& marker = record.dsMediaVideoMajorType;
    if (marker == QLatin1String(kFileNotFound) || marker == QLatin1String(kProbeError))
        probe.unreadable = marker;
    return probe;
}

void quietMediaLibraryNotes(bool verbose) {
    quietMediaLibraries(verbose);
}

} // namespace vireo
