/*
 * Takes a file's identity from a single stat call, so its values belong together.
 */
#include "vocabulary/facts/FileIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace vireo {

std::optional<FileIdentity> identityOf(const QString& path) {
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat info {};
    // stat follows links: a link gives its target's inode under the link's own name.
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity{name,         info.st_dev,         info.st_ino,
                        info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

} // namespace vireo
