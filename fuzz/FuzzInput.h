#pragma once
// Helpers the fuzz targets share: the input as Qt bytes, and a scratch file for readers that only
// take a path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace vireo::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One file per fuzzing process, rewritten for every input; the name carries the process id so
// parallel runs of the same target never share it.
inline QString scratchFile(const char* name) {
    return QDir::tempPath() + QStringLiteral("/vireo-fuzz-%1-").arg(getpid()) +
           QString::fromLatin1(name);
}

inline QString writeScratch(const char* name, const uint8_t* data, size_t size) {
    const QString path = scratchFile(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace vireo::fuzz
