#include "pipeline/TaskStart.h"

#include "pipeline/EncodingScript.h"
#include "platform/AtomicFile.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>
#include <optional>

namespace vireo {

namespace {

// What the task would write over a source: its own (said first), or that of a task after it.
// The task writes its output and, on a re-muxing device, the NAME_.avi copy, deleting the
// output after. A list written by hand can hold such a task, and so can lists made for another
// device or added to in several steps.
std::optional<QString> overwrittenSource(const TaskList& list, const TaskStart& start,
                                         const QString& device) {
    const QStringList written = filesWrittenFor(start.options.fich, device);
    const QList<TaskRecord>& records = list.records();
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i].isDvd())
            continue;
        const QString source = records[i].sourcePath();
        for (const QString& file : written)
            if (isSameFile(file, source))
                return QStringLiteral("The output ") + file +
                       (i == 0 ? QStringLiteral(" would overwrite the task's source")
                               : QStringLiteral(" would overwrite the source of a task after it (") +
                                     source + u')') +
                       QStringLiteral("; the task is passed over.");
    }
    return std::nullopt;
}

} // namespace

TaskStart beginTaskStart(const TaskList& list, const QString& workDir,
                         const EncodeContext& context) {
    TaskStart start;
    if (list.isEmpty())
        return start;
    start.record = list.records().first();
    start.options = assembleEncoderOptions(start.record, context);
    start.outputName = fileNameOf(start.options.fich);
    start.dvd = start.record.isDvd();
    if (std::optional<QString> refusal = overwrittenSource(list, start, context.device)) {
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
