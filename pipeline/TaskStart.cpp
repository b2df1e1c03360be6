#include "pipeline/TaskStart.h"

#include "pipeline/EncodingScript.h"
#include "pipeline/TaskFiles.h"
#include "platform/AtomicFile.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace vireo {

namespace {

// The names of the files a run makes in the working folder as it goes (the others are there
// before it starts: the tools and what they carry).
bool isWorkingFileName(const QString& name) {
    for (const char* fixed :
         {tools::kScriptFileName, tools::kListFileName, tools::kOutputLog, tools::kErrorLog,
          tools::kSourceFactsFileName, "Log.txt", "Debug.txt"})
        if (name.compare(QLatin1String(fixed), Qt::CaseInsensitive) == 0)
            return true;
    // The two-pass logs ("divx2pass.log", "divx2pass-0.log"), the run's memory and scratch files.
    return name.startsWith(QLatin1String("divx2pass"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("vireo-"), Qt::CaseInsensitive);
}

// Why the task must not run: a path a list written by hand (or another program) got wrong, or
// a file it would write over. The task writes its output and, on a re-muxing device, the
// NAME_.avi copy, deleting the output after; nothing it writes may be a file a task of the run
// reads (its own source or subtitles, those of a task before or after it: the user's files
// either way), the film of a task done before it, a file the run keeps (the list it runs), a
// device or a pipe, or a file of Vireo's own working folder (adding refuses any output there;
// a list written by hand is kept from the files the folder holds or the run makes in it). Lists
// made for another device, or added to in several steps, can hold such tasks too.
std::optional<QString> reasonToPassOver(const TaskList& list, const TaskStart& start,
                                        const QString& device, const QString& workDir,
                                        const RunFiles& run) {
    const TaskRecord& own = list.records().first();
    const QString& output = start.options.fich;
    auto passedOver = [](const QString& why) {
        return why + QStringLiteral("; the task is passed over.");
    };
    QStringList named{output};
    if (!own.isDvd())
        named << own.sourcePath();
    for (const QString& path : named) {
        if (path.contains(QChar::ReplacementCharacter))
            return passedOver(QStringLiteral("The list names %1 with bytes that are not valid "
                                             "UTF-8, so not as it is on the disk")
                                  .arg(path));
        if (QFileInfo(path).isRelative())
            return passedOver(QStringLiteral("The list names %1 without its folder (a list "
                                             "holds full paths)")
                                  .arg(path));
    }
    const QStringList written = filesWrittenFor(output, device);
    auto overwrites = [&](const QString& file, const QString& what) {
        return passedOver(QStringLiteral("The output ") + file +
                          QStringLiteral(" would overwrite ") + what);
    };
    for (const QString& file : written) {
        const QFileInfo info(file);
        if (info.exists() && !info.isFile() && !info.isDir())
            return passedOver(QStringLiteral("The output %1 is not a file but a device or a "
                                             "pipe")
                                  .arg(file));
        // The folder holds the tools, the script, the lists, the logs and the pass files.
        if (writesInto(file, workDir) && (info.exists() || isWorkingFileName(info.fileName())))
            return passedOver(QStringLiteral("The output %1 would be written among Vireo's own "
                                             "files in its working folder")
                                  .arg(file));
        for (const ReadFile& read : filesReadBy(own))
            if (replaces(file, read.path, read.titlePart))
                return overwrites(file, read.subtitle ? QStringLiteral("the task's subtitle file")
                                                      : QStringLiteral("the task's source"));
    }
    // Every task the run began with (none outside a run: then the list's).
    const QList<TaskRecord>& tasks = run.records.isEmpty() ? list.records() : run.records;
    for (const TaskRecord& other : tasks)
        for (const ReadFile& read : filesReadBy(other))
            for (const QString& file : written)
                if (replaces(file, read.path, read.titlePart))
                    return overwrites(file, (read.subtitle
                                                 ? QStringLiteral("the subtitle file of another "
                                                                  "task of the list (")
                                                 : QStringLiteral("the source of another task of "
                                                                  "the list (")) +
                                                read.path + u')');
    // The tasks of the run done before this one: their films stay. A task done whose end the
    // run did not see (it was killed there) comes again first: its own film is no other's.
    for (qsizetype i = 0; i < run.films.size(); ++i)
        for (const QString& file : written)
            if (const QString& film = run.films[i];
                run.filmTasks.value(i) != own.firstFiveFields() && isSameFile(file, film))
                return overwrites(file, QStringLiteral("the film of a task done before it (") +
                                            film + u')');
    for (const QString& file : written)
        for (const QString& kept : run.kept)
            if (isSameFile(file, kept))
                return overwrites(file, kept);
    return std::nullopt;
}

} // namespace

TaskStart beginTaskStart(const TaskList& list, const QString& workDir, const EncodeContext& context,
                         const RunFiles& run) {
    TaskStart start;
    if (list.isEmpty())
        return start;
    start.record = list.records().first();
    start.options = assembleEncoderOptions(start.record, context);
    start.outputName = fileNameOf(start.options.fich);
    start.dvd = start.record.isDvd();
    if (std::optional<QString> refusal =
            reasonToPassOver(list, start, context.device, workDir, run)) {
        start.refused = true;
        start.error = *refusal;
    } else if (QFile::exists(start.options.fich)) {
        QFile::remove(start.options.fich);
    }
    writeListFile(workDir + QLatin1String(kListFileName), list.records());
    return start;
}

bool removeOldScript(const QString& workDir) {
    const QString script = workDir + QLatin1String(kScriptFileName);
    if (QFile::exists(script))
        QFile::remove(script);
    return !QFile::exists(script);
}

QString scriptRemovalError(const QString& workDir) {
    return QStringLiteral("Unable to delete temporary file ") + workDir +
           QStringLiteral("temp.sh.\nEncoding stopped.");
}

void writeTaskScript(TaskStart& start, const QString& workDir, const EncodeContext& context,
                     bool preview) {
    const QString script = workDir + QLatin1String(kScriptFileName);
    const ScriptPlan plan = planScript(start.record, context, preview, start.startState);
    const QStringList lines = buildEncodingScript(start.record, start.options, plan);
    // Written anew before every start of the launcher, a resume included.
    if (!replaceLinesQuickly(script, lines)) {
        start.error = QStringLiteral("Unable to write ") + script;
        return;
    }
    start.launcherArgs = {QStringLiteral("-e"), QString::number(plan.jeune),
                          ReductionChemin(start.options.fich)};
    start.ready = true;
}

TaskStart prepareTaskStart(const TaskList& list, const QString& workDir,
                           const EncodeContext& context, bool preview) {
    TaskStart start = beginTaskStart(list, workDir, context);
    if (list.isEmpty() || start.refused)
        return start;
    if (!removeOldScript(workDir)) {
        start.error = scriptRemovalError(workDir);
        return start;
    }
    writeTaskScript(start, workDir, context, preview);
    return start;
}

} // namespace vireo
