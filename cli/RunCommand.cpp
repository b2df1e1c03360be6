/*
 * Encodes a task list from a file: one the user names, or the one an interrupted run left in the
 * working directory. Both commands check the command line before the session touches the disk for
 * a run, then prepare the session and pass the path to a shared loader. The session's result
 * becomes the exit status.
 */
#include "cli/RunCommand.h"

#include "cli/RunSession.h"
#include "pipeline/TaskStart.h"

#include <QFileInfo>
#include <cstdio>

namespace vireo::cli {

namespace {

int encodeListFile(RunSession& session, const QString& path, bool resuming) {
    const ListLoadResult loaded = readListFile(path);
    if (!loaded.opened) {
        std::fprintf(stderr, "vireo-cli: cannot read %s\n", path.toUtf8().constData());
        return kUsageError;
    }
    // Rejected lines do not stop the run or change its exit status; the remaining records are
    // still encoded.
    for (int line : loaded.rejectedLines)
        std::fprintf(stderr, "vireo-cli: %s line %d is not a task; left out\n",
                     path.toUtf8().constData(), line);
    TaskList list;
    list.replace(loaded.records);
    // A task's output may not be the list the user gave (the interrupted list is the run's own).
    return session.encode(list, resuming, resuming ? QStringList() : QStringList{path});
}

} // namespace

int runRunCommand(QStringList args) {
    CommandLine cl(std::move(args));
    RunSession session;
    session.takeSwitchOptions(cl);
    session.takeDiscardOption(cl);
    const QStringList rest = cl.positional();
    if (cl.error().isEmpty() && rest.size() != 1)
        cl.fail(QStringLiteral("give one task list file"));
    if (!cl.error().isEmpty())
        return printError(cl.error());
    // Made absolute before prepare() changes the current directory, or a relative name would be
    // looked up in the working directory.
    const QString list = QFileInfo(rest.first()).absoluteFilePath();
    // Order matters: clearWayForNewList() looks in the directory that prepare() has set and
    // locked.
    if (!session.prepare() || !session.clearWayForNewList())
        return session.exitCode();
    return encodeListFile(session, list, false);
}

int runResumeCommand(QStringList args) {
    CommandLine cl(std::move(args));
    RunSession session;
    session.takeSwitchOptions(cl);
    if (!cl.positional().isEmpty())
        cl.fail(QStringLiteral("resume takes no file"));
    if (!cl.error().isEmpty())
        return printError(cl.error());
    if (!session.prepare())
        return session.exitCode();
    // workDir() is empty until prepare() succeeds.
    const QString path = session.workDir() + QLatin1String(kListFileName);
    if (!QFileInfo::exists(path)) {
        say(QStringLiteral("Nothing to resume."));
        return 0;
    }
    return encodeListFile(session, path, true);
}

} // namespace vireo::cli
