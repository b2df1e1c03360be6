/*
 * Writes the script first and runs the launcher only after that succeeds; the launcher's own
 * result is not looked at.
 */
#include "pipeline/SyncCorrection.h"

#include "pipeline/ResyncScript.h"
#include "platform/ExecuteWait.h"
#include "vocabulary/ToolContract.h"

namespace vireo {

bool correctSync(const QString& workDir, const QString& encodedFile) {
    if (!writeResyncScript(workDir, encodedFile))
        return false;
    ExecuteWait(QLatin1String(tools::kLauncher), {QLatin1String(tools::kDeleteFileArg)}, workDir);
    return true;
}

} // namespace vireo
