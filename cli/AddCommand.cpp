#include "cli/AddCommand.h"
#include "cli/CommandLine.h"

#include "cli/NewTaskOptions.h"
#include "cli/RunSession.h"
#include "pipeline/EncodingScript.h"
#include "platform/FreeSpace.h"
#include "task/NextTask.h"
#include "vocabulary/FieldHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace vireo::cli {

namespace {

constexpr char kDefaultListName[] = "Vireo_tasks.vireo";

// The list the task joins: what the file holds already, when it holds a task list.
std::optional<TaskList> existingList(const QString& path) {
    TaskList list;
    if (!QFileInfo::exists(path))
        return list;
    const ListLoadResult loaded = readListFile(path);
    if (!loaded.opened) {
        printError(QStringLiteral("cannot read %1").arg(path));
        return std::nullopt;
    }
    // Rewriting a file that holds no task at all would only destroy it.
    if (loaded.records.isEmpty() && !loaded.rejectedLines.isEmpty()) {
        printError(QStringLiteral("%1 is not a task list; nothing added").arg(path));
        return std::nullopt;
    }
    // Names in another encoding would come back rewritten, no longer naming their files.
    for (const TaskRecord& record : loaded.records)
        if (record.toLine().contains(QChar::ReplacementCharacter)) {
            printError(QStringLiteral("%1 names files with bytes that are not valid UTF-8; it is "
                                      "left as it is and nothing is added")
                           .arg(path));
            return std::nullopt;
        }
    for (int line : loaded.rejectedLines)
        printError(QStringLiteral("%1 line %2 is not a task; left out").arg(path).arg(line));
    list.replace(loaded.records);
    return list;
}

} // namespace

int runAddCommand(QStringList args) {
    CommandLine cl(std::move(args));
    RunSession session;
    session.takeDeviceOptions(cl);
    NewTaskOptions options = takeNewTaskOptions(cl);
    takeSources(cl, options);
    if (!cl.error().isEmpty())
        return printError(cl.error());
    const QString listPath =
        options.list.value_or(QDir::current().absoluteFilePath(QLatin1String(kDefaultListName)));

    if (!sourcesUsable(options))
        return 1;

    // The analysis runs the identify probe and the title lister in the working directory, which
    // an encoding uses: one Vireo at a time, as in the window.
    if (!session.prepareForNewTask())
        return session.exitCode();
    NextTask task(session.settings());
    if (const std::optional<int> failed = buildNextTask(session, task, options, false))
        return *failed;

    std::optional<TaskList> list = existingList(listPath);
    if (!list)
        return 1;
    // The run would write the film over the list that holds it.
    const QStringList outputs = task.modeDVD ? QStringList{task.outputField} : task.outputs;
    for (const QString& output : outputs)
        for (const QString& file : filesWrittenFor(output, session.settings().device()))
            if (isSameFile(file, listPath)) {
                printError(QStringLiteral("the output %1 is the task list %2; nothing added")
                               .arg(file, listPath));
                return 1;
            } else if (session.settingsFile() && isSameFile(file, *session.settingsFile())) {
                printError(QStringLiteral("the output %1 is the settings file given; nothing "
                                          "added")
                               .arg(file));
                return 1;
            }
    const int before = list->size();
    const QStringList replaced = replacedFiles(task);
    if (const int refused = reportAddOutcome(task.addTo(*list, EspaceLibreMo), replaced))
        return refused;
    if (!writeListFile(listPath, list->records())) {
        printError(QStringLiteral("cannot write %1").arg(listPath));
        return 1;
    }
    for (int i = before; i < list->size(); ++i)
        say(QStringLiteral("Added: ") + list->displayLines().at(i));
    say(QStringLiteral("List: %1 (%2 task%3)")
            .arg(listPath)
            .arg(list->size())
            .arg(list->size() == 1 ? "" : "s"));
    return 0;
}

int runConvertCommand(QStringList args) {
    CommandLine cl(std::move(args));
    RunSession session;
    session.takeSwitchOptions(cl);
    session.takeDiscardOption(cl);
    NewTaskOptions options = takeNewTaskOptions(cl);
    takeSources(cl, options);
    if (options.list)
        cl.fail(QStringLiteral("convert encodes at once; --list belongs to add"));
    if (!cl.error().isEmpty())
        return printError(cl.error());
    if (!sourcesUsable(options))
        return 1;

    // Refused before the analysis, which may take a while.
    if (!session.prepareForNewTask() || !session.clearWayForNewList())
        return session.exitCode();
    NextTask task(session.settings());
    if (const std::optional<int> failed = buildNextTask(session, task, options, true))
        return *failed;

    // Direct encoding: the list holds the current selection alone.
    TaskList list;
    const QStringList replaced = replacedFiles(task);
    if (const int refused = reportAddOutcome(task.addTo(list, EspaceLibreMo), replaced))
        return refused;
    if (!session.isQuiet())
        for (const QString& line : list.displayLines())
            say(QStringLiteral("Converting: ") + line);
    return session.encode(list);
}

} // namespace vireo::cli
