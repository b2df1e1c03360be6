/*
 * Records a task's state, step and label in the settings, and deletes the helper files once the
 * task is over.
 */
#include "launcher/StepRecord.h"

#include "vocabulary/FieldHelpers.h"
#include "vocabulary/ToolContract.h"

#include <QFile>

namespace vireo::launcher {

ValueStore::WriteResult recordStep(ValueStore& store, const QString& state, const QString& step,
                                   const QString& label) {
    return store.writeValues(
        QLatin1String(tools::kSettingsKey),
        {ValueStore::Value::string(QLatin1String(tools::kStateValue), state),
         ValueStore::Value::string(QLatin1String(tools::kStepValue), step),
         ValueStore::Value::string(QLatin1String(tools::kStepLabelValue), label)});
}

QStringList outputLeftovers(const QString& output) {
    if (!hasExtension(output, QLatin1String(".avi")) &&
        !hasExtension(output, QLatin1String(".ogm")))
        return {};
    // "film.avi" gives "film.coup" and "film.chap".
    return {withExtension(output, QStringLiteral(".coup")),
            withExtension(output, QStringLiteral(".chap"))};
}

// outputLeftovers gives the names beside the output, and an empty list for other extensions makes
// the first loop do nothing.
void cleanUpFinalStep(const QString& output, const QString& workDir) {
    for (const QString& name : outputLeftovers(output))
        QFile::remove(name);
    QStringList stepFiles = {QStringLiteral("temppos.txt"), QLatin1String(tools::kTwoPassLog)};
    // Names run from "Script_vts_1.vcf" to "Script_vts_9.vcf"; numbers without a file cost only a
    // failed remove.
    for (int i = 1; i <= 9; ++i)
        stepFiles << QStringLiteral("Script_vts_%1.vcf").arg(i);
    // Plain joining: workDir must end with "/", as enterWorkingDirectory returns it.
    for (const QString& name : stepFiles)
        QFile::remove(workDir + name);
}

} // namespace vireo::launcher
