/*
 * Finds a run's processes by reading /proc once into a table keyed by pid, then selecting from
 * that table by owner, program folder and parentage. The resulting pids can be given to
 * setRunPriority. The table is a snapshot, so a process may have ended or started since.
 */
#include "platform/ProcessControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace vireo {

namespace {

struct ProcInfo {
    pid_t parent = 0;
    uid_t owner = 0;
    QString exe;
};

// Parent and owner from /proc/PID/status; the program from the /proc/PID/exe link.
QHash<pid_t, ProcInfo> snapshot() {
    QHash<pid_t, ProcInfo> all;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool ok = false;
        // Only the numeric folders of /proc are processes; a process that ends before its status
        // is opened is skipped.
        const pid_t pid = pid_t(name.toInt(&ok));
        if (!ok)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ProcInfo info;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                info.parent = pid_t(line.mid(5).trimmed().toInt());
            else if (line.startsWith("Uid:"))
                info.owner = uid_t(line.mid(4).trimmed().split('\t').value(0).toUInt());
        }
        // The link cannot be read for some processes, which leaves the name empty and matches no
        // folder.
        info.exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        all.insert(pid, info);
    }
    return all;
}

} // namespace

QList<pid_t> runProcesses(const QString& workDir) {
    // The exe links hold resolved paths, so the folder must be resolved too; a folder that does
    // not exist gives an empty path.
    const QString folder = QDir(workDir).canonicalPath();
    if (folder.isEmpty())
        return {};
    const QHash<pid_t, ProcInfo> all = snapshot();
    const uid_t me = getuid();
    QSet<pid_t> run;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->owner == me && QFileInfo(it->exe).path() == folder && it.key() != getpid())
            run.insert(it.key());
    // Children of the run's programs (the shell's sh, the system encoder) belong to the run too.
    bool grew = true;
    // The table has no order, so a grandchild may be visited before its parent. With 100 in the
    // run, 200 its child and 300 the child of 200, visiting 300 first adds it only on the second
    // pass. A pass that adds nothing ends the search.
    while (grew) {
        grew = false;
        for (auto it = all.begin(); it != all.end(); ++it)
            if (!run.contains(it.key()) && run.contains(it->parent) && it->owner == me) {
                run.insert(it.key());
                grew = true;
            }
    }
    return QList<pid_t>(run.begin(), run.end());
}

// Entry 0 and unknown values alike fall to 19, the lowest priority.
int niceForPriorityEntry(int entry) {
    switch (entry) {
    case 1:
        return 0;
    case 2:
        return -10;
    default:
        return 19;
    }
}

bool setRunPriority(const QList<pid_t>& pids, int nice) {
    // One success is enough for true; an empty list gives false.
    bool any = false;
    for (pid_t pid : pids)
        any |= setpriority(PRIO_PROCESS, id_t(pid), nice) == 0;
    return any;
}

bool isRunningProgram(pid_t pid, const QString& program) {
    if (pid <= 0)
        return false;
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // A zombie's exe link cannot be read, and the empty check keeps it from equalling a program
    // that does not exist, whose canonical path is empty too.
    return !running.isEmpty() && running == QFileInfo(program).canonicalFilePath();
}

} // namespace vireo
