#include "platform/ProcessEndWatch.h"

#include <QSocketNotifier>
#include <sys/syscall.h>
#include <unistd.h>

namespace vireo {

ProcessEndWatch::ProcessEndWatch(QObject* parent) : QObject(parent) {}

ProcessEndWatch::~ProcessEndWatch() {
    stop();
}

bool ProcessEndWatch::watch(pid_t pid) {
    stop();
#ifdef SYS_pidfd_open
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
#else
    const int fd = -1;
#endif
    if (fd < 0)
        return false;
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Once: the descriptor stays readable.
        stop();
        emit ended();
    });
    return true;
}

void ProcessEndWatch::stop() {
    if (m_fd < 0)
        return;
    // Later, from the event loop: this may run in the notifier's own signal.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace vireo
