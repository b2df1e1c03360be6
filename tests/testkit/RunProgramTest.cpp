// The helpers that run programs for the tests: a program that hangs fails the test and leaves
// nothing running, rather than passing with the exit status of a process that never ended.

#include "tests/helpers/RunProgram.h"
#include "tests/helpers/ProcessInfo.h"
#include "tests/helpers/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace vireo::test;

TEST(RunProgram, AProgramThatHangsFailsTheTestAndLeavesNothingRunning) {
    QTemporaryDir dir;
    const QString pids = dir.filePath("pids");
    // One child stays in the program's group, one leaves for a session of its own; the program
    // itself then waits for ever.
    const QString script =
        QStringLiteral(
            "sleep 300 & echo $! > '%1'; setsid sleep 300 & echo $! >> '%1'; exec sleep 300")
            .arg(pids);
    ProgramResult result;
    EXPECT_NONFATAL_FAILURE(result = runProgram("/bin/sh", {"-c", script},
                                                QProcessEnvironment::systemEnvironment(), 1000),
                            "timed out after 1 s");
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitCode, -1);

    const QList<QByteArray> children = readFile(pids).trimmed().split('\n');
    ASSERT_EQ(children.size(), 2);
    for (const QByteArray& child : children)
        EXPECT_TRUE(waitUntil([&] { return hasEnded(pid_t(child.toInt())); }))
            << "process " << child.data() << " outlived the test";
}
