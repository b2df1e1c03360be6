#include "pipeline/TaskStart.h"

#include "pipeline/EncodingScript.h"
#include "pipeline/FieldHelpers.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QThread>

namespace vireo {

namespace {
constexpr int kDeleteAttempts = 36;
constexpr int kDeleteWaitMs = 360;
} // namespace

TaskStart prepareTaskStart(const TaskList& list, const QString& workDir,
                           const EncodeContext& context, bool preview,
                           const std::function<void(int)>& wait) {
    TaskStart start;
    if (list.isEmpty())
        return start;
    start.record = list.records().first();
    start.options = assembleEncoderOptions(start.record, context);
    start.outputName = fileNameOf(start.options.fich);

    if (QFile::exists(start.options.fich))
        QFile::remove(start.options.fich);
    writeListFile(workDir + QLatin1String(kListFileName), list.records());

    const QString script = workDir + QLatin1String(kScriptFileName);
    int failures = 0;
    while (QFile::exists(script)) {
        QFile::remove(script);
        if (wait)
            wait(kDeleteWaitMs);
        else
            QThread::msleep(kDeleteWaitMs);
        if (QFile::exists(script) && ++failures > kDeleteAttempts) {
            start.error = QStringLiteral("Unable to delete temporary file ") + workDir +
                          QStringLiteral("temp.sh.\nEncoding stopped.");
            return start;
        }
    }

    start.dvd = start.record.isDvd();
    const ScriptPlan plan = planScript(start.record, context, preview);
    const QStringList lines = buildEncodingScript(start.record, start.options, plan);
    if (!writeLinesAtomically(script, lines)) {
        start.error = QStringLiteral("Unable to write ") + script;
        return start;
    }
    start.launcherArgs = {QStringLiteral("-e"), QString::number(plan.jeune),
                          ReductionChemin(start.options.fich)};
    start.ready = true;
    return start;
}

} // namespace vireo
