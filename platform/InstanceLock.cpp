#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vireo {

QString InstanceLock::defaultPath() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = qEnvironmentVariable("XDG_CACHE_HOME");
        if (folder.isEmpty())
            folder = QDir::homePath() + QStringLiteral("/.cache");
        folder += QStringLiteral("/Vireo");
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
    return folder + QStringLiteral("/vireo.lock");
}

InstanceLock::InstanceLock() : InstanceLock(defaultPath()) {}

InstanceLock::InstanceLock(const QString& lockFilePath) {
    const int fd =
        ::open(QFile::encodeName(lockFilePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace vireo
