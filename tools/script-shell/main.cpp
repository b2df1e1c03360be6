// mencodersh.exe SCRIPT: runs a script Vireo wrote with /bin/sh in the current directory, every
// line whatever the previous one returned, and exits with the shell's status.
//
// The script reaches sh through an anonymous in-memory file, so no copy is left in the working
// directory and sh's standard input stays the caller's (the encoder reads keys from it). sh runs
// in its own process group: a SIGTERM, SIGINT or SIGHUP sent to this program is passed to the
// whole group, so stopping a run stops every command the script started.

#include "platform/WriteAll.h"
#include "tools/script-shell/ScriptText.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kForwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCannotRun = 127;

volatile sig_atomic_t g_shellGroup = 0;

void forwardToShell(int signal) {
    if (g_shellGroup > 0)
        kill(-g_shellGroup, signal);
}

bool readScript(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// An in-memory file holding the text, inherited by sh (no close-on-exec).
int memoryFile(const std::string& text) {
    const int fd = memfd_create("mencodersh-script", 0);
    if (fd < 0)
        return -1;
    if (!vireo::writeAll(fd, text.data(), text.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "mencodersh.exe: %s: %s\n", what, detail);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("Usage: mencodersh.exe SCRIPT\n", stderr);
        return 2;
    }
    std::string script;
    if (!readScript(argv[1], script)) {
        fail(argv[1], std::strerror(errno));
        return kCannotRun;
    }
    const int fd = memoryFile(vireo::scriptshell::withoutCarriageReturns(script));
    if (fd < 0) {
        fail("cannot hold the script", std::strerror(errno));
        return kCannotRun;
    }
    const std::string scriptPath = "/proc/self/fd/" + std::to_string(fd);

    // Signals wait until the shell's group exists, then go to it.
    constexpr int kSignalCount = int(std::size(kForwardedSignals));
    sigset_t forwarded, previous;
    sigemptyset(&forwarded);
    struct sigaction action = {}, inherited[kSignalCount];
    action.sa_handler = forwardToShell;
    for (int i = 0; i < kSignalCount; ++i) {
        sigaddset(&forwarded, kForwardedSignals[i]);
        sigaction(kForwardedSignals[i], &action, &inherited[i]);
    }
    sigprocmask(SIG_BLOCK, &forwarded, &previous);

    const pid_t self = getpid();
    const pid_t shell = fork();
    if (shell < 0) {
        fail("cannot start /bin/sh", std::strerror(errno));
        return kCannotRun;
    }
    if (shell == 0) {
        setpgid(0, 0);
        // sh goes with this program: killed alone, it must not leave sh to run the script's last
        // lines, which would write the final step of a task the run has to report as broken.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != self)
            _exit(kCannotRun);
        // sh gets the dispositions this program was started with (an ignored SIGHUP stays so).
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kForwardedSignals[i], &inherited[i], nullptr);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        execl("/bin/sh", "sh", scriptPath.c_str(), static_cast<char*>(nullptr));
        fail("cannot start /bin/sh", std::strerror(errno));
        _exit(kCannotRun);
    }
    setpgid(shell, shell); // also here, so the group exists whichever process runs first
    g_shellGroup = shell;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    close(fd);

    int status = 0;
    while (waitpid(shell, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("lost /bin/sh", std::strerror(errno));
            return kCannotRun;
        }
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
