#pragma once
// Runs one of Vireo's built programs from a test and collects what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vireo::test {

struct ProgramResult {
    int exitCode = -1;
    QString out, err;
};

inline ProgramResult
runProgram(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 60000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(timeoutMs);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline ProgramResult
vireoCli(const QStringList& args,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return runProgram(QStringLiteral(VIREO_BUILD_DIR "/cli/vireo-cli"), args, env);
}

} // namespace vireo::test
