#pragma once

#include <QString>

namespace vireo::launcher {

// The end of a container step: the encoded file is deleted only when its copy is another file
// and holds about as much as the encoded file (at least nine tenths); otherwise it stays, and one
// sentence on standard error says why.
// False when the encoded file was kept.
bool replaceByCopy(const QString& encoded, const QString& copy);

} // namespace vireo::launcher
