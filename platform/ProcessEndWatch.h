#pragma once
// Tells at once when a process ends, through a descriptor that refers to the process (a pidfd)
// and becomes readable when it exits. A run learns so that its launcher has gone, right after
// the launcher recorded the task's final step (or without it).

#include <QObject>
#include <sys/types.h>

class QSocketNotifier;

namespace vireo {

class ProcessEndWatch : public QObject {
    Q_OBJECT
  public:
    explicit ProcessEndWatch(QObject* parent = nullptr);
    ~ProcessEndWatch() override;

    // Watches `pid` in place of any earlier process; false when the system offers no way (the
    // caller's own checks still see the end, later).
    bool watch(pid_t pid);
    void stop();

  signals:
    void ended();

  private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vireo
