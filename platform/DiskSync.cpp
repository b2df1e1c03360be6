#include "platform/DiskSync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vireo {

bool syncFileToDisk(int fd) {
    while (::fsync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

void syncFolderToDisk(const QByteArray& folderPath) {
    const int fd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder (EINVAL); the rename is in place all the same.
    syncFileToDisk(fd);
    ::close(fd);
}

} // namespace vireo
