#include "platform/AtomicFile.h"

#include "platform/DiskSync.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vireo {

bool writeFileAtomically(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The content reaches the disk before the rename, so a power cut leaves the old file or the
    // new one, never an empty one.
    if (file.write(content) != content.size() || !file.flush() ||
        !syncFileToDisk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    syncFolderToDisk(QFile::encodeName(QFileInfo(path).absolutePath()));
    return true;
}

QByteArray crlfText(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool writeLinesAtomically(const QString& path, const QStringList& lines) {
    return writeFileAtomically(path, crlfText(lines));
}

} // namespace vireo
