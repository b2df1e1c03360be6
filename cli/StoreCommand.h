#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli store get|set|delete|dump ...: reads and writes the value store.
int runStoreCommand(QStringList args);

} // namespace vireo::cli
