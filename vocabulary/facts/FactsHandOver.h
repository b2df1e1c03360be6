#pragma once
// The running task's source facts, handed from Vireo to the encoder front through a file in the
// working directory. The file names the source and its identity: the front takes the facts only
// for that file unchanged, and reads the file itself otherwise.

#include "vocabulary/facts/FileIdentity.h"
#include "vocabulary/facts/SourceFacts.h"

#include <QString>
#include <optional>

namespace vireo {

// Replaces the working directory's facts; false when they could not be written (the front then
// reads the source itself).
bool handOverFacts(const QString& workDir, const FileIdentity& source, const SourceFacts& facts);

// The facts handed over for this source, when they are for it as it is now.
std::optional<SourceFacts> handedOverFacts(const QString& workDir, const QString& source);

} // namespace vireo
