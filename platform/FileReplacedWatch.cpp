#include "platform/FileReplacedWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace vireo {

FileReplacedWatch::FileReplacedWatch(QObject* parent) : QObject(parent) {}

FileReplacedWatch::~FileReplacedWatch() {
    stop();
}

bool FileReplacedWatch::watch(const QString& path) {
    stop();
    const QFileInfo file(path);
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return false;
    if (::inotify_add_watch(fd, QFile::encodeName(file.absolutePath()).constData(),
                            IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_name = QFile::encodeName(file.fileName());
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileReplacedWatch::readEvents);
    return true;
}

void FileReplacedWatch::stop() {
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    // Nothing waits for the release; the descriptor is gone from this object already.
    std::thread([fd = m_fd] { ::close(fd); }).detach();
    m_fd = -1;
}

void FileReplacedWatch::readEvents() {
    // Room for many events at once; each is a header and its name, padded.
    alignas(inotify_event) char buffer[16 * 1024];
    bool ours = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The kernel lost events: the file may have been among them.
            if (event->mask & IN_Q_OVERFLOW)
                ours = true;
            else if (event->len > 0 && std::strcmp(event->name, m_name.constData()) == 0)
                ours = true;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    if (ours)
        emit replaced();
}

} // namespace vireo
