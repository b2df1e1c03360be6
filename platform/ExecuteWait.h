#pragma once

#include <QString>
#include <QStringList>

namespace vireo {

// Runs a program of the working directory (a bare name is taken from there, not from PATH)
// with that folder as its current directory and no terminal, and blocks until it ends. Gives
// its exit status, or -1 when it could not be started or did not exit normally.
int ExecuteWait(const QString& program, const QStringList& args, const QString& workDir);

} // namespace vireo
