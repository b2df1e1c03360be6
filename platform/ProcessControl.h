#pragma once
// Finding and steering the processes of a run: this user's processes whose program lies in the
// working directory, and everything they started. Nothing else is ever touched.

#include <QList>
#include <QString>
#include <sys/types.h>

namespace vireo {

QList<pid_t> runProcesses(const QString& workDir);

// Priority entries of the progress window: 0 idle, 1 normal, 2 high (nice 19, 0, -10).
int niceForPriorityEntry(int entry);
// Gives every process the nice value; a refused raise is ignored. False when none could be set.
bool setRunPriority(const QList<pid_t>& pids, int nice);

// True while the process runs the given program (a zombie or a reused pid does not count).
bool isRunningProgram(pid_t pid, const QString& program);

} // namespace vireo
