#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli stop: ends a run left in the working directory by a vireo-cli or window that is gone,
// keeping its task list for `resume`.
int runStopCommand(QStringList args);

} // namespace vireo::cli
