#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli add SOURCE... [...]: analyses the sources and appends their tasks to a list file.
int runAddCommand(QStringList args);
// vireo-cli convert SOURCE... [...]: the same task, encoded at once (direct encoding).
int runConvertCommand(QStringList args);

} // namespace vireo::cli
