#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace vireo {

// Starts a program that outlives this one: in a session of its own, in the given folder, with
// this program's standard streams and environment. Gives its pid, or 0 when it could not start.
// It stays this program's child, reaped by a thread of its own as soon as it ends, so its pid
// cannot be taken by another process while this program still watches it. Spawned rather than
// forked: forking a program that maps Qt and FFmpeg copies its page tables twice, several
// milliseconds before every task.
pid_t startDetachedProgram(const QString& program, const QStringList& args, const QString& workDir);

} // namespace vireo
