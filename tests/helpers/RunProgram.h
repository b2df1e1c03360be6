#pragma once
// Runs one of Vireo's built programs from a test and collects what it printed.

#include "tests/helpers/TestProcess.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vireo::test {

struct ProgramResult {
    int exitCode = -1; // -1 when the program crashed, was killed or timed out
    QString out, err;
    bool timedOut = false; // the test has failed then, and the program was killed
};

inline ProgramResult
runProgram(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 60000) {
    TestProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.finishWithin(timeoutMs);
    return {p.result(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()), p.timedOut()};
}

inline ProgramResult
vireoCli(const QStringList& args,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return runProgram(QStringLiteral(VIREO_BUILD_DIR "/cli/vireo-cli"), args, env);
}

} // namespace vireo::test
