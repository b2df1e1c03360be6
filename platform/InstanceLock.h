#pragma once
// One Vireo at a time (GUI or vireo-cli run): a lock held on a file for the life of the process.

#include <QString>

namespace vireo {

class InstanceLock {
  public:
    // Locks "vireo.lock" in $XDG_RUNTIME_DIR, else in the private cache folder.
    InstanceLock();
    explicit InstanceLock(const QString& lockFilePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another Vireo holds the lock.
    bool acquired() const { return m_fd >= 0; }

    static QString defaultPath();

  private:
    int m_fd = -1;
};

} // namespace vireo
