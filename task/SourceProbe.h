#pragma once
// What the media probe reads from a source, for showing it as it stands (`vireo-cli probe`).

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vireo {

struct SourceProbe {
    // The probe record's fields, named, in order; then PixelAspect, FieldOrder and one
    // AudioStreamN line per audio stream.
    QList<std::pair<QString, QString>> fields;
    std::optional<QString> unreadable; // "FILE NOT FOUND" or "ERROR"
};

SourceProbe probeSource(const QString& path);

// The media libraries' notes on odd files ("moov atom not found") would bury Vireo's own
// sentences, which already say what went wrong; `verbose` lets their errors and warnings show.
void quietMediaLibraryNotes(bool verbose);

} // namespace vireo
