#pragma once
// At every start, as the program's place in the desktop: ".vrx" and ".vireo" files open with
// this program, which has its icon. Quiet: a desktop that cannot take them changes nothing.

#include "platform/EmbeddedFiles.h"

#include <QString>

namespace vireo {

// False when a file could not be written; nothing is said either way.
bool registerFileClassesAtStart(const EmbeddedFiles& files, const QString& programPath);

} // namespace vireo
