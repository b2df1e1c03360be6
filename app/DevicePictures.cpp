/*
 * Builds button icons with a hover state from picture files in the working directory; the device
 * and orientation functions just work out the file names and leave the loading to
 * pictureWithHover.
 */
#include "app/DevicePictures.h"

#include "settings/DeviceCatalogue.h"

#include <QDir>
#include <QPixmap>

namespace vireo {

QIcon pictureWithHover(const QString& workDir, const QString& picture, const QString& hover) {
    const QDir folder(workDir);
    const QPixmap normal(folder.filePath(picture));
    if (normal.isNull())
        return {};
    QIcon icon(normal);
    // Without a hover file the icon keeps its normal picture in the Active mode too.
    if (const QPixmap over(folder.filePath(hover)); !over.isNull())
        icon.addPixmap(over, QIcon::Active);
    return icon;
}

QIcon devicePicture(const QString& workDir, const QString& device) {
    const DeviceInfo& info = deviceInfo(device);
    return pictureWithHover(workDir, QLatin1String(info.picture), QLatin1String(info.hoverPicture));
}

QIcon orientationPicture(const QString& workDir, int orientation) {
    // orientation indexes this directly, so it must be 0, 1 or 2.
    static const char* const names[3] = {"PDA_gauche", "PDA_normal", "PDA_droite"};
    const QString name = QLatin1String(names[orientation]);
    return pictureWithHover(workDir, name + QStringLiteral(".bmp"),
                            name + QStringLiteral("_over.bmp"));
}

} // namespace vireo
