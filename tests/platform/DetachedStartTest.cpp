// Starting the run's launcher: a program of its own session that this one watches by its pid, and
// learns the end of at once.

#include "platform/DetachedStart.h"
#include "platform/ProcessEndWatch.h"
#include "tests/helpers/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vireo;
using vireo::test::readFile;

namespace {

// The process's state letter from /proc, or 0 once the pid is gone.
char processState(pid_t pid) {
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const int end = stat.lastIndexOf(')');
    return end < 0 || end + 2 >= stat.size() ? 0 : stat.at(end + 2);
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

TEST(StartDetachedProgram, RunsInItsFolderInASessionOfItsOwnAndLeavesNoZombie) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString said = dir.filePath(QStringLiteral("said.txt"));
    // Written once it has read its session and folder; then it waits to be told to end.
    const pid_t pid = startDetachedProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("echo \"$(ps -o sid= -p $$) $(pwd) $1\" > said.tmp && mv said.tmp said.txt;"
                        " exec sleep 300"),
         QStringLiteral("sh"), QStringLiteral("two words")},
        dir.path());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(said); }));
    const QStringList words = QString::fromUtf8(readFile(said)).simplified().split(u' ');
    ASSERT_EQ(words.size(), 4) << readFile(said).constData();
    EXPECT_EQ(words[0].toInt(), pid) << "the program leads a session of its own";
    EXPECT_NE(::getsid(0), pid);
    EXPECT_EQ(words[1], QDir(dir.path()).canonicalPath());
    EXPECT_EQ(words[2] + u' ' + words[3], QStringLiteral("two words"));

    // Ended, it is reaped at once: no zombie keeps the pid.
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return processState(pid) == 0; })) << "state " << processState(pid);
}

TEST(StartDetachedProgram, SaysSoWhenTheProgramCannotStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(startDetachedProgram(dir.filePath(QStringLiteral("LauMin.exe")), {}, dir.path()), 0);
    const QString notRunnable = dir.filePath(QStringLiteral("plain.txt"));
    vireo::test::writeFile(notRunnable, "text");
    EXPECT_EQ(startDetachedProgram(notRunnable, {}, dir.path()), 0);
}

// The watch tells once, when the program ends and not before; a watch stopped tells nothing.
TEST(ProcessEndWatch, TellsTheEndOfAProgramOnceAndNotBefore) {
    // The application keeps its arguments for its whole life.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const pid_t ending = startDetachedProgram(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.3")}, {});
    const pid_t staying =
        startDetachedProgram(QStringLiteral("/bin/sleep"), {QStringLiteral("300")}, {});
    ASSERT_GT(ending, 0);
    ASSERT_GT(staying, 0);
    ProcessEndWatch endOf, stayOf, stopped;
    int ended = 0, stayEnded = 0, stoppedEnded = 0;
    QObject::connect(&endOf, &ProcessEndWatch::ended, [&] { ++ended; });
    QObject::connect(&stayOf, &ProcessEndWatch::ended, [&] { ++stayEnded; });
    QObject::connect(&stopped, &ProcessEndWatch::ended, [&] { ++stoppedEnded; });
    if (!endOf.watch(ending)) {
        ::kill(staying, SIGTERM);
        GTEST_SKIP() << "this system offers no process descriptors; runs see ends at their tick";
    }
    ASSERT_TRUE(stayOf.watch(staying));
    ASSERT_TRUE(stopped.watch(ending));
    stopped.stop();
    const auto runUntil = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return ended > 0; });
    EXPECT_EQ(ended, 1);
    EXPECT_GE(clock.elapsed(), 200);
    QElapsedTimer quiet;
    quiet.start();
    runUntil([&] { return quiet.elapsed() > 500; }); // nothing more comes meanwhile
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(stayEnded, 0);
    EXPECT_EQ(stoppedEnded, 0);
    ::kill(staying, SIGTERM);
    runUntil([&] { return stayEnded > 0; });
    EXPECT_EQ(stayEnded, 1);
}

} // namespace
