#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace vireo {

bool writeFileAtomically(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
