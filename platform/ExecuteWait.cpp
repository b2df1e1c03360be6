/*
 * Runs one program to its end, blocking the calling thread with no time limit and folding a failed
 * start and a crash into the same -1.
 */
#include "platform/ExecuteWait.h"

#include <QDir>
#include <QProcess>

namespace vireo {

int ExecuteWait(const QString& program, const QStringList& args, const QString& workDir) {
    QProcess process;
    process.setProgram(QDir(workDir).absoluteFilePath(program));
    process.setArguments(args);
    process.setWorkingDirectory(workDir);
    // Output goes straight to this program's own streams, leaving no pipe to read.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace vireo
