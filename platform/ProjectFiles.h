#pragma once
// The hidden project-file command: writes what Vireo is made of (its source tree, the tools it
// carries, its language files and pictures) into a folder of the user's.

#include "platform/EmbeddedFiles.h"

#include <QString>

namespace vireo {

// ~/Sources_Vireo
QString projectFilesFolder();

// Writes the project files into the folder, creating it. Project files and tools already there
// are kept; language files and pictures are replaced.
ExtractionResult writeProjectFiles(const QString& folder, const EmbeddedFiles& source);

} // namespace vireo
