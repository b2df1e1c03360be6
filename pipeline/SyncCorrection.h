#pragma once
// The sync correction of an encoded file: the resynchronisation script is written, then the
// launcher is run in its "VDub" mode with no file to delete, which changes nothing. What is left
// is the script, for a VirtualDub the user runs on it.

#include <QString>

namespace vireo {

// Writes "Script.vcf" for the file and runs "LauMin.exe VDub" in the working directory, waiting
// for it. False (and no launcher run) when the script cannot be written.
bool correctSync(const QString& workDir, const QString& encodedFile);

} // namespace vireo
