#pragma once

#include "platform/ValueStore.h"

#include <QString>

namespace vireo::launcher {

// The working directory stored by the main program, with a trailing "/", made the current
// directory; the current directory itself when none is stored.
QString enterWorkingDirectory(const ValueStore& store);

} // namespace vireo::launcher
