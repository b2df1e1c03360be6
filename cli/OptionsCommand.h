#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli options RECORD [...]: the encoder options a task record gets.
int runOptionsCommand(QStringList args);
// vireo-cli script RECORD [...] [--preview]: the lines of "temp.sh" it gets.
int runScriptCommand(QStringList args);

} // namespace vireo::cli
