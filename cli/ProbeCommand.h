#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli probe FILE: prints the media probe's record of FILE as name=value lines.
int runProbeCommand(QStringList args);

} // namespace vireo::cli
