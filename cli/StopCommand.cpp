/*
 * Ends the processes of a run whose owner is gone. runStopCommand finds the working directory
 * through the value store, takes its lock, lists the run's processes and lets RunProcessEnder work
 * inside the application's event loop. The lock has to come before that list, and the program
 * names have to be read before the ending starts. Finding nothing to end counts as success.
 */
#include "cli/StopCommand.h"

#include "cli/CommandLine.h"
#include "pipeline/InterruptedList.h"
#include "platform/InstanceLock.h"
#include "platform/ProcessControl.h"
#include "platform/RunProcessEnder.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vireo::cli {

namespace {

// "mencoder.exe (pid 123)", read before the process goes.
QString describe(pid_t pid) {
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return QStringLiteral("%1 (pid %2)").arg(QFileInfo(program).fileName()).arg(pid);
}

} // namespace

int runStopCommand(QStringList args) {
    CommandLine cl(std::move(args));
    if (!cl.positional().isEmpty())
        cl.fail(QStringLiteral("stop takes no argument"));
    if (!cl.error().isEmpty())
        return printError(cl.error());

    ValueStore store;
    const QString workDir = TmpRep(store);
    if (!QFileInfo(workDir).isDir()) {
        say(QStringLiteral("No run is going on."));
        return 0;
    }
    // Held while the processes end, so that nothing starts here meanwhile. A live owner is left
    // to stop its own run: it alone can tell what was written and what was stopped.
    const InstanceLock lock(workDir);
    if (lock.heldByAnother()) {
        printError(QStringLiteral("Vireo is running in %1 and owns its run; stop it there "
                                  "(Ctrl-C in its terminal, or the stop button).")
                       .arg(workDir));
        return 1;
    }
    // Any other failure to lock stops here too: without the lock, a new run could start while this
    // one is being ended.
    if (!lock.acquired()) {
        printError(QStringLiteral("cannot lock the working directory: ") + lock.error());
        return 1;
    }

    QList<pid_t> pids = runProcesses(workDir);
    if (pids.isEmpty()) {
        say(QStringLiteral("No run is going on."));
        return 0;
    }
    // Ascending pids give the closing message a fixed order.
    std::sort(pids.begin(), pids.end());
    QStringList ended;
    for (pid_t pid : pids)
        ended << describe(pid);

    RunProcessEnder ender;
    QObject::connect(&ender, &RunProcessEnder::finished, &QCoreApplication::quit);
    ender.start(workDir);
    // Blocks until finished triggers quit, so the lines below see the state after the ender is
    // through. It relies on the QCoreApplication that main creates.
    QCoreApplication::exec();

    say(QStringLiteral("Ended the run in %1: %2.").arg(workDir, ended.join(QStringLiteral(", "))));
    if (hasInterruptedList(workDir))
        say(QStringLiteral("Its tasks are kept in %1; `vireo-cli resume` finishes them.")
                .arg(interruptedListPath(workDir)));
    // Looked up afresh, because finished hands no result over here; a surviving process turns the
    // exit code into 1.
    if (const QList<pid_t> left = runProcesses(workDir); !left.isEmpty()) {
        printError(
            QStringLiteral("%1 process(es) of the run could not be ended.").arg(left.size()));
        return 1;
    }
    return 0;
}

} // namespace vireo::cli
