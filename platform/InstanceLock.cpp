/*
 * Holds an flock on a file in the working directory for as long as the object keeps its descriptor
 * open. The constructor opens, locks and then checks that the path still leads to the locked file,
 * starting over if not. Moving builds a second lock first and takes over its descriptor, so a
 * failed move leaves the first lock held.
 */
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vireo {

namespace {

// True when the path still names the file that is open: nobody removed or replaced it between
// the opening and the lock.
bool stillNamed(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    // Device and inode together identify a file; a file recreated under the same name differs
    // here.
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

InstanceLock::InstanceLock(const QString& workDir) {
    const QByteArray path = QFile::encodeName(QDir(workDir).filePath(QLatin1String(kFileName)));
    for (;;) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = QStringLiteral("cannot open %1: %2")
                          .arg(QFile::decodeName(path), QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            // EWOULDBLOCK means another open of the file has the lock; other failures are reported
            // as text instead.
            m_heldByAnother = errno == EWOULDBLOCK;
            if (!m_heldByAnother)
                m_error =
                    QStringLiteral("cannot lock %1: %2")
                        .arg(QFile::decodeName(path), QString::fromLocal8Bit(strerror(errno)));
            ::close(fd);
            return;
        }
        if (stillNamed(fd, path)) {
            m_fd = fd;
            return;
        }
        ::close(fd);
    }
}

bool InstanceLock::moveTo(const QString& workDir) {
    // The new folder must differ from the one held: flock treats a second open of the same file as
    // a rival.
    InstanceLock next(workDir);
    if (!next.acquired()) {
        m_heldByAnother = next.m_heldByAnother;
        m_error = next.m_error;
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = next.m_fd;
    // Without this, the destructor of `next` would close the descriptor just taken over and drop
    // the lock.
    next.m_fd = -1;
    m_heldByAnother = false;
    m_error.clear();
    return true;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace vireo
