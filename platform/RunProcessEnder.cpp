#include "platform/RunProcessEnder.h"

#include "platform/ProcessControl.h"

#include <QFile>
#include <csignal>

namespace vireo {

namespace {
constexpr int kRounds = 3;
constexpr int kGraceMs = 1000;
constexpr int kCheckMs = 50;

bool stillThere(pid_t pid) {
    // A zombie keeps its pid until it is reaped but has no program any more.
    return kill(pid, 0) == 0 && QFile::exists(QStringLiteral("/proc/%1/exe").arg(pid));
}
} // namespace

RunProcessEnder::RunProcessEnder(QObject* parent) : QObject(parent) {
    m_checkTimer.setInterval(kCheckMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &RunProcessEnder::check);
}

void RunProcessEnder::start(const QString& workDir) {
    m_workDir = workDir;
    m_round = 0;
    m_active = true;
    beginRound();
}

void RunProcessEnder::beginRound() {
    m_pids = runProcesses(m_workDir);
    if (m_pids.isEmpty() || m_round == kRounds) {
        finish();
        return;
    }
    ++m_round;
    for (pid_t pid : m_pids)
        kill(pid, SIGTERM);
    m_roundClock.start();
    m_checkTimer.start();
}

void RunProcessEnder::check() {
    bool alive = false;
    for (pid_t pid : m_pids)
        alive |= stillThere(pid);
    if (alive && m_roundClock.elapsed() < kGraceMs)
        return;
    m_checkTimer.stop();
    for (pid_t pid : m_pids)
        if (stillThere(pid))
            kill(pid, SIGKILL);
    beginRound();
}

void RunProcessEnder::finish() {
    m_checkTimer.stop();
    m_active = false;
    // Always from the event loop, so that a caller's start() returns before it hears the end.
    QTimer::singleShot(0, this, [this] {
        if (!m_active)
            emit finished();
    });
}

} // namespace vireo
