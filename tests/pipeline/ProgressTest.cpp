/*
 * Checks the progress texts and the run that produces them. EncodingRun starts a launcher for the
 * first task and then learns of progress through the ValueStore: the launcher's step values and
 * the encoder's position, speed, size and remaining time are written there, and each pollTick
 * reads them and updates the view. Step number 5 ends a task and starts the next. The tests play
 * the launcher's part and call pollTick themselves, so no timer is involved. The list file on disk
 * keeps the running task until it ends.
 */
#include "pipeline/EncodingRun.h"
#include "pipeline/ProgressTexts.h"
#include "platform/ProcessControl.h"
#include "platform/ValueStore.h"
#include "vocabulary/ToolContract.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace vireo;

TEST(ProgressTexts, FiguresAndTexts) {
    // The third argument is the progress of the step in hundredths of a percent: 5000 is half of
    // the way from 40 to 100, so 40 + 30 = 70.
    EXPECT_EQ(overallHundredths(40, 100, 5000) / 100, 70);
    EXPECT_EQ(overallHundredths(0, 40, 10000) / 100, 40);
    const ProgressWording w;
    // The encoder's figure is in minutes, that of estimateText in seconds; 3700 s is 1 h 1 m with
    // the remaining 40 s dropped.
    EXPECT_EQ(encoderRemainingText(w, 90), "Remaining time --> 1h 30m");
    EXPECT_EQ(encoderRemainingText(w, 1), "Remaining time --> 1m 0s");
    EXPECT_EQ(estimateText(w, 45), "Remaining time --> 45 s");
    EXPECT_EQ(estimateText(w, 3700), "Remaining time --> 1 h 1 m");
    // An earlier estimate of 0 means there is none yet, so the new one is taken whole. After that
    // the two are averaged, (20 + 10) / 2 = 15, but a jump is held back: 40 after 10 gives 20, not
    // 25. At progress 0 the earlier estimate stays.
    EXPECT_EQ(smoothedEstimate(50, 10, 0), 10);
    EXPECT_EQ(smoothedEstimate(50, 20, 10), 15);
    EXPECT_EQ(smoothedEstimate(50, 40, 10), 20);
    EXPECT_EQ(smoothedEstimate(0, 40, 7), 7);
    EXPECT_EQ(stepPanelText("Encoding PASS 1", 4520), "Encoding PASS 1 (45,20%)");
}

TEST(ProgressTexts, EndReportKeepsEncoderLinesAndBlanksNoise) {
    const QStringList script{"./LauMin.exe 100 1 \"Encoding streams\"",
                             "./mencoder.exe \"a.avi\" -o \"b.avi\"",
                             "echo \" \" >> 1.txt 2>> 2.txt"};
    const QStringList out{"MEncoder 1.5", "Cannot find codecs.conf", "done"};
    const QStringList err{": No such file or directory", "real error"};
    // Of the script only the encoder line is kept. Noise lines become empty instead of being
    // removed, so the other output keeps its line positions.
    const QStringList report = endReportLines("Vireo", "PDA", script, &out, &err);
    const QString rule(64, '~');
    EXPECT_EQ(report, (QStringList{"Vireo", "", "    Template selected : PDA", "",
                                   "./mencoder.exe \"a.avi\" -o \"b.avi\"", "", rule, rule, "",
                                   "MEncoder 1.5", "", "done", rule, "", "real error"}));
    // Null output lists add no lines; the nine left are the heading, the rules and the blanks
    // around them.
    EXPECT_EQ(endReportLines("T", "PDA", {}, nullptr, nullptr).size(), 9);
}

// The monitor follows the step values as the launcher writes them and chains the tasks.
TEST(EncodingRun, FollowsStepsAndChainsTasks) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    ValueStore store(dir.filePath("values.reg"));
    TaskList list;
    for (const char* name : {"a", "b"}) {
        TaskValues v;
        v.durationSeconds = 10;
        list.add(makePlainRecord(QString("/v/%1.avi").arg(name), work + name + ".avi", v));
    }
    // The test plays the launcher's part by writing the step values itself, so the launcher it
    // starts only stays there, as a launcher does while its script runs.
    ASSERT_TRUE(QFile::copy(VIREO_BUILD_DIR "/tests/helpers/idle_launcher", work + "LauMin.exe"));
    RunSetup setup;
    setup.workDir = work;
    setup.context = [] {
        EncodeContext c;
        c.switches.set(Switch::TwoPass, true);
        return c;
    };
    EncodingRun run(store, list, setup);
    int finished = 0;
    QObject::connect(&run, &EncodingRun::finished, [&](bool stopped) {
        EXPECT_FALSE(stopped);
        ++finished;
    });
    ASSERT_EQ(run.encodeAll(), RunStart::Started);
    EXPECT_EQ(run.taskCount(), 2);
    // The started task has left the list in memory but is still in the list file, so an
    // interrupted run can be resumed with it.
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(readListFile(work + "pocketTaches.txt").records.size(), 2);

    const QString key = tools::kSettingsKey;
    auto step = [&](int etat, int num, const QString& label) {
        store.writeString(key, "Etat", QString::number(etat));
        store.writeString(key, "NumEtape", QString::number(num));
        store.writeString(key, "EtapeEnCours", label);
    };
    step(20, 1, "Encoding PASS 1");
    run.pollTick();
    // The tick that takes up a step shows the point where the step begins; the position counts
    // from the next tick on.
    EXPECT_EQ(run.view().percent, 0);
    store.writeInteger("", "MencoderPos", 5000);
    store.writeInteger("", "MencoderSpeed", 31);
    run.pollTick();
    // The step covers 0 to 20 and the position is at half: 20 * 0.5 = 10.
    EXPECT_EQ(run.view().percent, 10);
    EXPECT_EQ(run.view().panels[0], "Encoding PASS 1 (50,00%)");
    EXPECT_EQ(run.view().panels[1], "Speed: 31 fps");
    EXPECT_EQ(run.view().panels[3], "Total : 10%");
    EXPECT_EQ(run.view().title, "10% - Encoding in progress - a.avi");
    // The step label is removed once read, so a later tick does not take the same step for a new
    // one.
    EXPECT_FALSE(store.valueExists(key, "EtapeEnCours"));

    store.writeInteger("", "MencoderPos", 12000); // beyond the end counts as the end
    step(50, 1, "Encoding PASS 2");
    run.pollTick();
    // Still 20, the end of pass 1: the full position already in the store is not credited to pass
    // 2 on this tick, or the figure would jump to 50.
    EXPECT_EQ(run.view().percent, 20);
    store.writeInteger("", "MencoderPos", 10000);
    run.pollTick();
    EXPECT_EQ(run.view().percent, 50);

    step(50, 5, work + "a.avi"); // the first task ends: the second starts at once
    run.pollTick();
    // The second task has now been taken from the list too, although its encoding has just begun.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(run.view().title, "50% - Encoding in progress - b.avi");
    EXPECT_FALSE(store.valueExists(key, "NumEtape"));
    QFile script(work + "temp.sh");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().contains("b.avi"));
    // The finished task has left the file; the one now running remains.
    EXPECT_EQ(readListFile(work + "pocketTaches.txt").records.size(), 1);

    store.writeInteger("", "MencoderSize", 3);
    store.writeInteger("", "MencoderTrem", 2);
    step(40, 1, "Encoding PASS 1");
    run.pollTick();
    EXPECT_EQ(run.view().panels[2], "Size: 3 Mo");
    EXPECT_EQ(run.view().message, "Remaining time --> 0h 2m");
    EXPECT_EQ(finished, 0);
    step(100, 5, work + "b.avi");
    run.pollTick();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(run.isRunning());
    // With the last task done nothing is left to resume, so the file goes.
    EXPECT_FALSE(QFile::exists(work + "pocketTaches.txt"));
    EXPECT_TRUE(run.endReport().contains("    Template selected : PDA"));
    // The idle launchers do not exit by themselves and would outlive the test.
    for (pid_t pid : runProcesses(work))
        kill(pid, SIGKILL);
}

TEST(EncodingRun, EmptyListStartsNothing) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    // An empty list file does not count as an interrupted list: it is deleted and does not block
    // the run.
    QFile stale(work + "pocketTaches.txt");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ValueStore store(dir.filePath("values.reg"));
    TaskList list;
    RunSetup setup;
    setup.workDir = work;
    setup.context = [] { return EncodeContext{}; };
    EncodingRun run(store, list, setup);
    EXPECT_EQ(run.encodeAll(), RunStart::NothingToEncode);
    EXPECT_FALSE(QFile::exists(work + "pocketTaches.txt"));
    // Both log files are created even though no task starts.
    EXPECT_TRUE(QFile::exists(work + "1.txt"));
    EXPECT_TRUE(QFile::exists(work + "2.txt"));
}

TEST(EncodingRun, ALauncherThatCannotStartIsReportedAndTheTaskStays) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    ValueStore store(dir.filePath("values.reg"));
    TaskList list;
    list.add(makePlainRecord("/v/a.avi", work + "a.avi", TaskValues{}));
    RunSetup setup;
    setup.workDir = work; // holds no launcher
    setup.context = [] { return EncodeContext{}; };
    EncodingRun run(store, list, setup);
    QString failure;
    QObject::connect(&run, &EncodingRun::failed,
                     [&](const QString& message) { failure = message; });
    run.encodeAll();
    // No event loop runs in between, so the failure is signalled before encodeAll returns.
    EXPECT_EQ(failure, "Unable to start " + work + "LauMin.exe.\nEncoding stopped.");
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(readListFile(work + "pocketTaches.txt").records.size(), 1);
}

TEST(EncodingRun, AnInterruptedListIsReplacedOnlyByTheRunThatResumesIt) {
    for (const bool resumes : {false, true}) {
        SCOPED_TRACE(resumes ? "resuming" : "a new list");
        QTemporaryDir dir;
        const QString work = dir.path() + '/';
        const QList<TaskRecord> left = {makePlainRecord("/v/a.avi", work + "a.avi", TaskValues{}),
                                        makePlainRecord("/v/b.avi", work + "b.avi", TaskValues{})};
        ASSERT_TRUE(writeListFile(work + "pocketTaches.txt", left));
        ValueStore store(dir.filePath("values.reg"));
        TaskList list;
        list.add(makePlainRecord("/v/new.avi", work + "new.avi", TaskValues{}));
        RunSetup setup;
        setup.workDir = work; // holds no launcher: a started run fails at its first task
        setup.context = [] { return EncodeContext{}; };
        setup.resumesInterruptedList = resumes;
        EncodingRun run(store, list, setup);
        // Started is returned even though the launcher then fails; the result only tells whether
        // the run was allowed to begin.
        EXPECT_EQ(run.encodeAll(), resumes ? RunStart::Started : RunStart::InterruptedListInTheWay);
        const ListLoadResult onDisk = readListFile(work + "pocketTaches.txt");
        // A refused run leaves the two old records untouched. A resuming run writes its own list
        // in their place and does not merge the two, so the caller must have loaded the old tasks
        // beforehand to keep them.
        ASSERT_EQ(onDisk.records.size(), resumes ? 1 : 2);
        EXPECT_EQ(onDisk.records[0].outputPath(), work + (resumes ? "new.avi" : "a.avi"));
    }
}
