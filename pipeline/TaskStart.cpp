#include "pipeline/TaskStart.h"

#include "pipeline/EncodingScript.h"
#include "platform/AtomicFile.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>

namespace vireo {

namespace {

// The output, or the copy a container step writes beside it, that is the task's own source.
// A list written by hand can hold such a task, and so can one made for another device (a
// re-muxing device writes NAME_.avi): starting it would delete or overwrite the source.
QString overwrittenSource(const TaskStart& start, const QString& device) {
    if (start.dvd)
        return {};
    for (const QString& file : filesWrittenFor(start.options.fich, device))
        if (isSameFile(file, start.options.fichierDepart))
            return file;
    return {};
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
    if (const QString source = overwrittenSource(start, context.device); !source.isEmpty()) {
        start.refused = true;
        start.error =
            QStringLiteral("The output ") + source +
            QStringLiteral(" would overwrite the task's source; the task is passed over.");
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
