#include "pipeline/TaskStart.h"

#include "pipeline/EncodingScript.h"
#include "pipeline/TaskFiles.h"
#include "platform/AtomicFile.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>
#include <optional>

namespace vireo {

namespace {

// What the task would write over: its own source or subtitle file (said first), a file that
// another task of the run reads (before or after it: the user's file either way), or a file
// the run must keep (the list it runs). The task writes its output and, on a re-muxing device,
// the NAME_.avi copy, deleting the output after. A list written by hand can hold such a task,
// and so can lists made for another device or added to in several steps.
std::optional<QString> overwrittenFile(const TaskList& list, const TaskStart& start,
                                       const QString& device, const RunFiles& run) {
    const QStringList written = filesWrittenFor(start.options.fich, device);
    auto refusal = [&](const QString& file, const QString& what) {
        return QStringLiteral("The output ") + file + QStringLiteral(" would overwrite ") + what +
               QStringLiteral("; the task is passed over.");
    };
    const TaskRecord& own = list.records().first();
    for (const QString& file : written) {
        for (const QString& source : sourceFilesOf(own))
            if (isSameFile(file, source))
                return refusal(file, QStringLiteral("the task's source"));
        if (const std::optional<QString> subtitles = subtitleFileOf(own))
            if (isSameFile(file, *subtitles))
                return refusal(file, QStringLiteral("the task's subtitle file"));
    }
    for (const QList<TaskRecord>* records : {&list.records(), &run.records})
        for (const TaskRecord& other : *records)
            for (const QString& file : written) {
                for (const QString& source : sourceFilesOf(other))
                    if (isSameFile(file, source))
                        return refusal(file, QStringLiteral("the source of another task of the "
                                                            "list (") +
                                                 source + u')');
                if (const std::optional<QString> subtitles = subtitleFileOf(other))
                    if (isSameFile(file, *subtitles))
                        return refusal(file, QStringLiteral("the subtitle file of another task "
                                                            "of the list (") +
                                                 *subtitles + u')');
            }
    for (const QString& file : written)
        for (const QString& kept : run.kept)
            if (isSameFile(file, kept))
                return refusal(file, kept);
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
    if (std::optional<QString> refusal = overwrittenFile(list, start, context.device, run)) {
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
    const ScriptPlan plan = planScript(start.record, context, preview);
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
