#pragma once
// How far another process has read a file, from its open descriptors in /proc/PID/fd and
// their offsets in /proc/PID/fdinfo.

#include <QByteArray>
#include <optional>
#include <sys/types.h>

namespace vireo::front {

class ReadPosition {
  public:
    // path: the file as the process named it, relative to the current directory. A path that
    // is not a regular file (standard input, a pipe) has length 0.
    ReadPosition(pid_t pid, const QByteArray& path);

    long long length() const { return m_length; }
    // The furthest offset of the process's descriptors on the file; nothing when none is open.
    std::optional<long long> position() const;

  private:
    pid_t m_pid;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    long long m_length = 0;
};

} // namespace vireo::front
