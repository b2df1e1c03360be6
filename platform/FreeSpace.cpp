/*
 * Climbs from a path to its nearest existing folder and measures the file system there.
 */
#include "platform/FreeSpace.h"

#include <QDir>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace vireo {

qint64 EspaceLibreMo(const QString& path) {
    if (path.isEmpty())
        return 0;
    QString folder = QFileInfo(path).absoluteFilePath();
    // With only /data present, /data/out/a.avi climbs through /data/out to /data; a parent equal
    // to itself is the top.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return 0;
        folder = parent;
    }
    struct statvfs fs {};
    if (statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return 0;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize) / (1024 * 1024);
}

} // namespace vireo
