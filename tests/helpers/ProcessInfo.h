#pragma once
// What /proc tells a test about a process: its parent, nice value and whether it still runs.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace vireo::test {

struct ProcessStat {
    QByteArray name;
    char state = '?';
    pid_t parent = 0;
    int nice = 0;
};

inline std::optional<ProcessStat> processStat(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readAll();
    // "pid (name) state ppid ..."; the name may hold blanks and parentheses.
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 17)
        return std::nullopt;
    ProcessStat stat;
    stat.name = line.mid(open + 1, close - open - 1);
    stat.state = fields[0].at(0);
    stat.parent = fields[1].toInt();
    stat.nice = fields[16].toInt(); // field 19 of the whole line
    return stat;
}

inline QList<pid_t> childrenOf(pid_t parent) {
    QList<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number)
            if (const auto stat = processStat(pid); stat && stat->parent == parent)
                children << pid;
    }
    return children;
}

// The process and everything it started that still runs under it, parents before children.
inline QList<pid_t> processTree(pid_t root) {
    QList<pid_t> tree{root};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += childrenOf(tree[i]);
    return tree;
}

// A process that has ended, even if nobody has reaped it yet.
inline bool hasEnded(pid_t pid) {
    const auto stat = processStat(pid);
    return !stat || stat->state == 'Z' || stat->state == 'X';
}

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Kills the processes and waits (a little) until they have gone.
inline void killProcesses(const QList<pid_t>& pids) {
    for (pid_t pid : pids)
        ::kill(pid, SIGKILL);
    waitUntil([&] {
        for (pid_t pid : pids)
            if (!hasEnded(pid))
                return false;
        return true;
    });
}

} // namespace vireo::test
