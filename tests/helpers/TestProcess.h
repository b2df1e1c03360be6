#pragma once
// A process started by a test in a process group of its own, so that a test that gives up on it
// can end it together with everything it started: a hung encoder must not outlive the test, nor
// a process still running be taken for one that succeeded.

#include "tests/helpers/ProcessInfo.h"

#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vireo::test {

class TestProcess : public QProcess {
  public:
    TestProcess() {
        setChildProcessModifier([] { ::setpgid(0, 0); });
    }
    ~TestProcess() override { killAll(); }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // Waits for the process to end. Past the limit the test fails ("... timed out after N s")
    // and the process is killed with everything it started; false then, and when it never ran.
    bool finishWithin(int timeoutMs) {
        if (waitForFinished(timeoutMs))
            return true;
        if (state() == NotRunning)
            return error() != FailedToStart && exitStatus() == NormalExit;
        m_timedOut = true;
        ADD_FAILURE() << QFileInfo(program()).fileName().toStdString() << ' '
                      << arguments().join(u' ').left(200).toStdString() << " timed out after "
                      << timeoutMs / 1000.0 << " s";
        killAll();
        return false;
    }

    bool timedOut() const { return m_timedOut; }

    // The exit code of a normal end; -1 after a crash, a kill or a time-out.
    int result() const {
        return !m_timedOut && state() == NotRunning && exitStatus() == NormalExit ? exitCode() : -1;
    }

    // Kills the process, its group and every process below it, and reaps it.
    void killAll() {
        if (state() == NotRunning)
            return;
        const pid_t root = pid_t(processId());
        // Stopped first, so that nothing forks while the tree is collected.
        QList<pid_t> tree;
        for (;;) {
            const QList<pid_t> found = processTree(root);
            for (const pid_t pid : found)
                ::kill(pid, SIGSTOP);
            ::kill(-root, SIGSTOP);
            if (found.size() == tree.size())
                break;
            tree = found;
        }
        ::kill(-root, SIGKILL);
        for (const pid_t pid : tree)
            ::kill(pid, SIGKILL);
        waitForFinished(10000);
    }

  private:
    bool m_timedOut = false;
};

// Sends a signal to a running process alone; false when it is not running. A process that has
// ended has the id 0, and a signal to 0 would reach the test's own process group, the test
// runner with it.
inline bool signalIfRunning(const QProcess& process, int signal) {
    const qint64 pid = process.processId();
    return process.state() != QProcess::NotRunning && pid > 0 && ::kill(pid_t(pid), signal) == 0;
}

} // namespace vireo::test
