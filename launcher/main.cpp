// LauMin.exe: runs the encoding script, deletes a file, or records the step a task is at.
//   LauMin.exe -e PERCENT "FOLDER"     run "temp.sh" through the script shell and wait
//   LauMin.exe VDub PATH               delete PATH (a missing file is no error)
//   LauMin.exe VDub PATH COPY          delete PATH once COPY has been written, else keep it
//   LauMin.exe STATE STEP LABEL        record the step; step "5" also cleans up after the task
// Relative paths are taken from the working directory. Nobody reads the exit status.

#include "launcher/LauncherWorkDir.h"
#include "launcher/ReplaceByCopy.h"
#include "launcher/ScriptRun.h"
#include "launcher/StepRecord.h"
#include "platform/RunLock.h"
#include "platform/ValueStore.h"
#include "vocabulary/ToolContract.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace vireo;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("Usage: LauMin.exe -e PERCENT FOLDER | VDub PATH | STATE STEP LABEL\n", stderr);
        return 2;
    }
    ValueStore store;
    const QString command = args.first();

    if (command == QLatin1String(tools::kRunScriptArg)) {
        const QString workDir = launcher::enterWorkingDirectory(store);
        // The run keeps its working directory taken while any of its processes lives, also
        // when the program that started it was killed.
        if (!holdRunLock(workDir))
            std::fputs("LauMin.exe: cannot lock the run in its working directory\n", stderr);
        return launcher::runEncodingScript(workDir) ? 0 : 1;
    }
    if (command == QLatin1String(tools::kDeleteFileArg)) {
        launcher::enterWorkingDirectory(store);
        if (args.size() > 2)
            return launcher::replaceByCopy(args.at(1), args.at(2)) ? 0 : 1;
        if (args.size() > 1)
            QFile::remove(args.at(1));
        return 0;
    }
    const QString step = args.value(1);
    const ValueStore::WriteResult recorded =
        launcher::recordStep(store, command, step, args.value(2));
    if (!recorded.ok)
        std::fprintf(stderr, "LauMin.exe: the step was not recorded: %s\n",
                     recorded.error.toLocal8Bit().constData());
    if (step == QLatin1String(tools::kFinalStep)) {
        const QString workDir = launcher::enterWorkingDirectory(store);
        launcher::cleanUpFinalStep(args.last(), workDir);
    }
    return recorded.ok ? 0 : 1;
}
