#pragma once
// A file as it was when read: the same name, the same inode, size and modification time to the
// nanosecond. What was learnt of a file holds for as long as its identity does.

#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>
#include <sys/types.h>

namespace vireo {

struct FileIdentity {
    QByteArray path; // absolute, in the file system's encoding
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Nothing for a name that is not a regular file.
std::optional<FileIdentity> identityOf(const QString& path);

} // namespace vireo
