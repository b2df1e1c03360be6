/*
 * Starts child processes, passes terminating signals on to them and collects their output and wait
 * status. A table of running pids is shared between the normal code and the signal handler: start
 * fills a slot, wait frees it. The handler also records the signal, which the read loop turns into
 * a deadline for each child and endLikeChild into this process's own end. Callers start a child,
 * read until its output ends, then wait for it.
 */
#include "tools/encoder-front/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vireo::front {

namespace {

constexpr int kForwardedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr long long kGraceMs = 2000;

// The children running now: an encoding may run as up to six processes, and a stop ends all.
constexpr int kMaxChildren = 8;
// A slot of 0 is free. The handler reads the table at any moment, hence the volatile sig_atomic_t.
volatile sig_atomic_t g_children[kMaxChildren] = {};
volatile sig_atomic_t g_received = 0;

// Runs as a signal handler, so it only stores a number and calls kill, which is allowed there.
void forwardSignal(int signal) {
    g_received = signal;
    for (int i = 0; i < kMaxChildren; ++i)
        if (g_children[i] > 0)
            ::kill(pid_t(g_children[i]), signal);
}

void rememberChild(pid_t pid) {
    for (int i = 0; i < kMaxChildren; ++i)
        if (g_children[i] <= 0) {
            g_children[i] = pid;
            return;
        }
}

// Once a child is reaped the kernel may reuse its pid, so it must not stay in the table.
void forgetChild(pid_t pid) {
    for (int i = 0; i < kMaxChildren; ++i)
        if (g_children[i] == pid)
            g_children[i] = 0;
}

sigset_t forwardedSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kForwardedSignals)
        sigaddset(&set, signal);
    return set;
}

// Counts from a clock that setting the system time does not move, so deadlines hold; 5 s and
// 250000000 ns give 5250.
long long monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

[[noreturn]] void execChild(int parent, int output, int input, const std::vector<char*>& argv,
                            char* const* environment, const sigset_t& previousMask) {
    // Dies with the front even when the front is killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no death signal will come, so the child must
    // leave by itself.
    if (::getppid() != parent)
        ::_exit(127);
    // The default actions come back before the mask is lifted; otherwise a signal held until then
    // would run the inherited forwarding handler in the child.
    for (int signal : kForwardedSignals)
        std::signal(signal, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL); // the front ignores it; an ignored signal survives exec
    ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    if (::dup2(output, STDOUT_FILENO) < 0)
        ::_exit(127);
    if (input == ChildProcess::kNoInput)
        input = ::open("/dev/null", O_RDONLY);
    if (input >= 0 && ::dup2(input, STDIN_FILENO) < 0)
        ::_exit(127);
    ::execve(argv[0], argv.data(), environment);
    // Reached only when execve failed, as it does not return on success.
    std::fprintf(stderr, "Cannot run %s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
}

} // namespace

ChildProcess::~ChildProcess() {
    if (m_output >= 0)
        ::close(m_output);
}

bool ChildProcess::start(const QByteArray& program, const QByteArrayList& args, int input,
                         int output, const QByteArrayList& addedEnvironment) {
    // The pointers in argv lead into these arrays, so storage must stay unchanged until the fork.
    QByteArrayList storage{program};
    storage += args;
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Made before the fork: the child only calls what is safe between fork and exec.
    QByteArrayList added = addedEnvironment;
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        // An inherited entry gives way to an added one of the same name: with "LANG=de" added,
        // "LANG=C" is left out, while an added "LANGUAGE=de" leaves it in, as the character after
        // "LANG" is not '='.
        const QByteArrayView name = QByteArrayView(*entry).first(
            std::max<qsizetype>(0, QByteArrayView(*entry).indexOf('=')));
        const bool replaced = std::any_of(added.cbegin(), added.cend(), [&](const QByteArray& a) {
            return a.startsWith(name) && a.size() > name.size() && a[name.size()] == '=';
        });
        if (!replaced)
            environment.push_back(*entry);
    }
    for (QByteArray& entry : added)
        environment.push_back(entry.data());
    environment.push_back(nullptr);

    // With a given output the read end stays -1, which the destructor and the read loop skip.
    // Close-on-exec keeps the pipe out of other children, whose copy of the write end would delay
    // its end.
    int pipeFds[2] = {-1, output};
    if (output < 0 && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;

    // A signal arriving before the child's pid is known waits until it can be passed on.
    const sigset_t forwarded = forwardedSignalSet();
    sigset_t previousMask;
    ::sigprocmask(SIG_BLOCK, &forwarded, &previousMask);
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    // Restarts calls such as waitpid after the handler, but poll still returns with EINTR, which
    // lets the read loop notice the signal.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kForwardedSignals)
        ::sigaction(signal, &action, nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        execChild(parent, pipeFds[1], input, argv, environment.data(), previousMask);
    // The parent's copy of the write end must go, or the pipe would never report its end. A
    // descriptor given by the caller stays open.
    if (output < 0)
        ::close(pipeFds[1]);
    if (pid < 0) {
        if (output < 0)
            ::close(pipeFds[0]);
        ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        return false;
    }
    m_pid = pid;
    m_output = pipeFds[0];
    // Must happen before the mask is restored, so that a waiting signal finds the child in the
    // table.
    rememberChild(pid);
    ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    return true;
}

long ChildProcess::readOutput(char* buffer, unsigned long size) {
    ChildProcess* const self[] = {this};
    int which = -1;
    return readAnyOutput(self, buffer, size, which);
}

long ChildProcess::readAnyOutput(std::span<ChildProcess* const> children, char* buffer,
                                 unsigned long size, int& which) {
    for (;;) {
        int timeoutMs = -1;
        std::vector<pollfd> outputs;
        std::vector<int> indices;
        for (std::size_t i = 0; i < children.size(); ++i) {
            ChildProcess& child = *children[i];
            if (child.m_output < 0 || child.m_outputEnded)
                continue;
            // The first round after a signal sets the child's deadline, later rounds count down to
            // it. The shortest remainder limits the poll: 2000 and 1500 ms left give 1500. A
            // killed child is still read until its pipe ends.
            if (g_received && !child.m_killed) {
                if (child.m_killAtMs < 0)
                    child.m_killAtMs = monotonicMs() + kGraceMs;
                const long long left = child.m_killAtMs - monotonicMs();
                if (left <= 0) {
                    ::kill(child.m_pid, SIGKILL);
                    child.m_killed = true;
                } else {
                    timeoutMs = timeoutMs < 0 ? int(left) : std::min(timeoutMs, int(left));
                }
            }
            outputs.push_back({child.m_output, POLLIN, 0});
            indices.push_back(int(i));
        }
        which = -1;
        if (outputs.empty())
            return 0;
        const int ready = ::poll(outputs.data(), nfds_t(outputs.size()), timeoutMs);
        if (ready < 0 && errno != EINTR)
            return -1;
        // After a timeout or a signal the next round works out the deadlines afresh.
        if (ready <= 0)
            continue;
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            // Takes any event, not just POLLIN: a closed pipe may report only a hang-up, and the
            // read then returns 0.
            if (!outputs[k].revents)
                continue;
            const ssize_t count = ::read(outputs[k].fd, buffer, size);
            if (count < 0 && errno == EINTR)
                break;
            which = indices[k];
            // Leaves this output out of later rounds, so its end is reported once.
            if (count == 0)
                children[std::size_t(which)]->m_outputEnded = true;
            return long(count);
        }
    }
}

int ChildProcess::wait() {
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) {
        if (errno != EINTR)
            return W_EXITCODE(127, 0);
    }
    forgetChild(m_pid);
    return status;
}

void ChildProcess::kill() {
    // Without a started child m_pid is -1, and kill would then address every process it may
    // signal.
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

int receivedSignal() {
    return g_received;
}

void endLikeChild(int waitStatus) {
    // _exit does not flush stdio buffers, so pending output is written first.
    std::fflush(stdout);
    // Raising the signal with its default action lets the caller see a death by signal; the exit
    // status is a fallback, 143 for SIGTERM (15).
    if (const int signal = g_received) {
        std::signal(signal, SIG_DFL);
        const sigset_t forwarded = forwardedSignalSet();
        ::sigprocmask(SIG_UNBLOCK, &forwarded, nullptr);
        ::raise(signal);
        ::_exit(128 + signal);
    }
    if (WIFEXITED(waitStatus))
        ::_exit(WEXITSTATUS(waitStatus));
    ::_exit(WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : 1);
}

} // namespace vireo::front
