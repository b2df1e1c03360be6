#include "launcher/ScriptRun.h"

#include "vocabulary/ToolContract.h"

#include <QProcess>
#include <sys/resource.h>

namespace vireo::launcher {

bool runEncodingScript(const QString& workDir) {
    QProcess shell;
    shell.setProgram(workDir + QLatin1String(tools::kScriptShell));
    shell.setArguments({QLatin1String(tools::kScriptFileName)});
    shell.setWorkingDirectory(workDir);
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.setStandardInputFile(QProcess::nullDevice());
    // Lowered in the child before it runs, so nothing the script starts early escapes it.
    shell.setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, tools::kRunStartNice); });
    shell.start();
    if (!shell.waitForStarted(-1))
        return false;
    shell.waitForFinished(-1);
    return true;
}

} // namespace vireo::launcher
