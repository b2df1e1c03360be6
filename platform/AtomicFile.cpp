#include "platform/AtomicFile.h"

#include "platform/DiskSync.h"
#include "platform/WriteAll.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vireo {

bool writeFileAtomically(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The content reaches the disk before the rename, so a power cut leaves the old file or the
    // new one, never an empty one: the commit syncs it (fdatasync) before it links the file in.
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    syncFolderToDisk(QFile::encodeName(QFileInfo(path).absolutePath()));
    return true;
}

bool replaceFileQuickly(const QString& path, const QByteArray& content) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + '.' + QByteArray::number(::getpid()) + ".new";
    // Left by a process of this number that was killed while writing.
    ::unlink(temporary.constData());
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, content.constData(), std::size_t(content.size()));
    if (::close(fd) != 0 || !written || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

QByteArray crlfText(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool fileHolds(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    char piece[64 * 1024];
    qsizetype compared = 0;
    qint64 count = 0;
    while ((count = file.read(piece, sizeof piece)) > 0) {
        if (count > content.size() - compared ||
            std::memcmp(piece, content.constData() + compared, std::size_t(count)) != 0)
            return false;
        compared += count;
    }
    return count == 0 && compared == content.size();
}

bool writeLinesAtomically(const QString& path, const QStringList& lines) {
    return writeFileAtomically(path, crlfText(lines));
}

bool replaceLinesQuickly(const QString& path, const QStringList& lines) {
    return replaceFileQuickly(path, crlfText(lines));
}

} // namespace vireo
