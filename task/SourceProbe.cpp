/*
 * Turns one media probe record into name and text pairs for display, and passes the switch for
 * library messages on to the media layer.
 */
#include "task/SourceProbe.h"

#include "media/EnumVidFields.h"
#include "media/MediaDetails.h"

namespace vireo {

SourceProbe probeSource(const QString& path) {
    const EnumVid record = GetMediaDetails(path);
    SourceProbe probe{enumVidFields(record), std::nullopt};
    probe.fields.append({QStringLiteral("PixelAspect"), record.pixelAspect});
    probe.fields.append({QStringLiteral("FieldOrder"), record.fieldOrder});
    // Each audio stream as the stream chooser offers it.
    for (int i = 0; i < record.audioStreamLines.size(); ++i)
        probe.fields.append(
            {QStringLiteral("AudioStream%1").arg(i + 1), record.audioStreamLines[i]});
    // The probe reports failure as text in this field, so the list above is filled even when the
    // source is unreadable.
    const QString& marker = record.dsMediaVideoMajorType;
    if (marker == QLatin1String(kFileNotFound) || marker == QLatin1String(kProbeError))
        probe.unreadable = marker;
    return probe;
}

void quietMediaLibraryNotes(bool verbose) {
    quietMediaLibraries(verbose);
}

} // namespace vireo
