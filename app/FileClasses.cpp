/*
 * Registers the program's file classes under the user's data folder, giving up early without an
 * embedded icon or program path.
 */
#include "app/FileClasses.h"

#include "platform/DesktopIntegration.h"

namespace vireo {

bool registerFileClassesAtStart(const EmbeddedFiles& files, const QString& programPath) {
    const std::optional<QByteArray> icon =
        files ? files(QStringLiteral("vireo_svg")) : std::nullopt;
    if (!icon || programPath.isEmpty())
        return false;
    return registerFileClasses(xdgDataHome(), programPath, *icon).ok;
}

} // namespace vireo
