#pragma once
// A source's facts as the encoder front needs them, read through the linked FFmpeg libraries.
// The last file read is remembered: a task's start and the check of its output ask for the same
// source, and a file unchanged since (same identity) gives the same facts without reading it.

#include "vocabulary/facts/DemuxCalls.h"
#include "vocabulary/facts/FileIdentity.h"
#include "vocabulary/facts/SourceFacts.h"

#include <QString>
#include <optional>

namespace vireo {

// The reader's functions as this program links them.
const DemuxCalls& linkedDemuxCalls();

struct KnownSource {
    FileIdentity identity;
    SourceFacts facts;
};

// Nothing for a name that is not a file FFmpeg can read.
std::optional<KnownSource> knownSource(const QString& path);

// Remembers what another reader of the file found (the probe of a file being added opens it as
// the facts' reader does), so that the task's start need not read it again.
void rememberKnownSource(const FileIdentity& identity, const SourceFacts& facts);

} // namespace vireo
