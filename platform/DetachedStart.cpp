#include "platform/DetachedStart.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace vireo {

namespace {

// Reaped when it ends; until then a zombie-to-be that keeps its pid ours.
void reapWhenEnded(pid_t pid) {
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

pid_t startDetachedProgram(const QString& program, const QStringList& args,
                           const QString& workDir) {
    QList<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& arg : args)
        texts << arg.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    const QByteArray folder = QFile::encodeName(workDir);
    if (!workDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // A session of its own: the terminal's hang-up and keys reach this program, not the run.
    // Nothing this thread blocks stays blocked for the run.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return 0;
    reapWhenEnded(pid);
    return pid;
}

} // namespace vireo
