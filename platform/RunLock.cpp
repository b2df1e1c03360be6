#include "platform/RunLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vireo {

namespace {

// A finished run's shell and launcher end within milliseconds of its last step; an orphaned
// encoding holds the lock for as long as it encodes.
constexpr int kEndingGraceMs = 2000;
constexpr int kLookMs = 50;

QByteArray lockPath(const QString& workDir) {
    return QFile::encodeName(QDir(workDir).filePath(QLatin1String(kRunLockFileName)));
}

int flockRetrying(int fd, int operation) {
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

} // namespace

bool holdRunLock(const QString& workDir) {
    // No O_CLOEXEC: the shell and the encoder keep the lock after this launcher is gone.
    const int fd = ::open(lockPath(workDir).constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return false;
    if (flockRetrying(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    return true;
}

bool runStillWorking(const QString& workDir) {
    const int fd = ::open(lockPath(workDir).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // never locked: no run was ever started here
    bool held = true;
    for (int waited = 0;; waited += kLookMs) {
        if (flockRetrying(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
            held = false;
            break;
        }
        if (waited >= kEndingGraceMs)
            break;
        // Start-up only, before any window or event loop exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
    }
    ::close(fd); // also lets go of the exclusive lock when it was taken
    return held;
}

QString runStillWorkingMessage(const QString& workDir) {
    return QStringLiteral("An earlier run is still encoding in %1; `vireo-cli stop` ends it.")
        .arg(workDir);
}

} // namespace vireo
