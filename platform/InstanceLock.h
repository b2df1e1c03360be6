#pragma once
// One Vireo per working directory (GUI or vireo-cli run): a lock held on the file "vireo.lock"
// inside the working directory for the life of the process. Two runs that would share a working
// directory meet on the same file whatever their environment, so neither can replace or stop
// the other's tools. The file is never deleted: a newcomer could otherwise lock a new file of
// the same name while the old one is still held.

#include <QString>

namespace vireo {

class InstanceLock {
  public:
    static constexpr char kFileName[] = "vireo.lock";

    // Takes the lock in the folder, which must exist; it is never waited for.
    explicit InstanceLock(const QString& workDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool acquired() const { return m_fd >= 0; }
    // The working directory moves: takes the lock in the new folder, then lets the old one go.
    // When the new folder's lock cannot be taken, the old one is kept and false returned, with
    // heldByAnother() and error() telling why.
    bool moveTo(const QString& workDir);
    // Another Vireo holds the lock: it is already running in this working directory.
    bool heldByAnother() const { return m_heldByAnother; }
    // Why the lock could not be taken when no other Vireo holds it (the file, the system's text).
    const QString& error() const { return m_error; }

  private:
    int m_fd = -1;
    bool m_heldByAnother = false;
    QString m_error;
};

} // namespace vireo
