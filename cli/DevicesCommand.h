#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli devices: the device catalogue as a terminal user needs it, one device a line.
int runDevicesCommand(QStringList args);

} // namespace vireo::cli
