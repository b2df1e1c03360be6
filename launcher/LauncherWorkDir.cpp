/*
 * Turns the stored folder into the process's current directory and returns a path to which file
 * names can be appended directly.
 */
#include "launcher/LauncherWorkDir.h"

#include "vocabulary/ToolContract.h"

#include <QDir>

namespace vireo::launcher {

QString enterWorkingDirectory(const ValueStore& store) {
    QString folder =
        store.readString(QLatin1String(tools::kSettingsKey), QLatin1String(tools::kWorkDirValue))
            .value_or(QString());
    // A stored folder that cannot be entered is dropped as well, so the result names the directory
    // really in use.
    if (folder.isEmpty() || !QDir::setCurrent(folder))
        folder = QDir::currentPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace vireo::launcher
