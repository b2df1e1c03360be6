/*
 * Tracks another process's progress through a file by identity instead of name. The constructor
 * records device, inode and length once; each position() call then walks the process's descriptors
 * afresh and compares them with that record.
 */
#include "tools/encoder-front/ReadPosition.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace vireo::front {

namespace {

long long offsetFromFdInfo(const QByteArray& fdInfoPath) {
    QFile file(QString::fromLocal8Bit(fdInfoPath));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The number follows the label after white space, so "pos:", a tab and "4096" give 4096.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("pos:"))
            return line.mid(4).trimmed().toLongLong();
    return 0;
}

} // namespace

ReadPosition::ReadPosition(pid_t pid, const QByteArray& path) : m_pid(pid) {
    struct stat info {};
    // An early return leaves m_length at 0, which position() takes as nothing to follow.
    if (path == "-" || ::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_length = info.st_size;
}

std::optional<long long> ReadPosition::position() const {
    if (m_length == 0)
        return std::nullopt;
    const QByteArray procFolder = "/proc/" + QByteArray::number(m_pid);
    DIR* folder = ::opendir((procFolder + "/fd").constData());
    if (!folder)
        return std::nullopt;
    std::optional<long long> furthest;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray fd(entry->d_name);
        struct stat info {};
        // stat follows the /proc link to the open file itself. A descriptor may close after it was
        // listed, so a failure only skips it.
        if (::stat((procFolder + "/fd/" + fd).constData(), &info) != 0 || info.st_dev != m_device ||
            info.st_ino != m_inode)
            continue;
        // A matching descriptor gives at least 0, which keeps "open but unread" apart from "not
        // open".
        furthest = std::max(furthest.value_or(0), offsetFromFdInfo(procFolder + "/fdinfo/" + fd));
    }
    ::closedir(folder);
    return furthest;
}

} // namespace vireo::front
