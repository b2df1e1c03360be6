#include "platform/ProcessControl.h"
#include "tests/helpers/TestProcess.h"
#include "tests/run/RunFixture.h"
#include "vocabulary/ToolContract.h"

#include <QRegularExpression>
#include <QThread>
#include <csignal>

using namespace vireo;
using namespace vireo::test;

namespace {

class RunQueue : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        // Long enough to be stopped in the middle.
        makeClip("long.avi", testSource("640x480", 60, 440) +
                                 QStringList{"-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame"});
    }

    static QString longerClip() { return joinedClip("longer.avi", "long.avi", 3); }

    // What the run printed until a line matches (or a minute has passed).
    static QString readUntil(QProcess& cli, const char* pattern) {
        const QRegularExpression expected(QString::fromLatin1(pattern));
        QString printed;
        QElapsedTimer clock;
        clock.start();
        while (!printed.contains(expected) && clock.elapsed() < 60000) {
            cli.waitForReadyRead(200);
            printed += QString::fromUtf8(cli.readAllStandardOutput());
        }
        return printed;
    }

    static QString readText(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// "[####....]  45%  name  step ..." lines as vireo-cli prints them off a terminal.
struct ProgressLine {
    int percent;
    QString output;
    QString rest;
};

QList<ProgressLine> progressLines(const QString& out) {
    static const QRegularExpression pattern(R"(^\[[#.]+\]\s+(\d+)%  (\S+)(.*)$)");
    QList<ProgressLine> lines;
    for (const QString& line : out.split('\n')) {
        const auto m = pattern.match(line);
        if (m.hasMatch())
            lines.append({m.captured(1).toInt(), m.captured(2), m.captured(3)});
    }
    return lines;
}

} // namespace

TEST_F(RunQueue, ThreeTasksChainAndStayWithinTheirShare) {
    // Long enough for the progress to be seen moving within each task, also where many cores
    // encode a minute of it in about a second.
    const QString source = longerClip();
    const QList<TaskRecord> records = {record(source, out("one.avi"), 15),
                                       record(source, out("two.avi"), 15),
                                       record(source, out("three.avi"), 30)};
    const ProgramResult r = runList(records, {"--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Three copies of the minute, joined without encoding: a picture more or less at each join
    // (the joined file's header counts 4503 where its packets number 4500).
    for (const char* name : {"one.avi", "two.avi", "three.avi"})
        EXPECT_NEAR(streamOf(probeStreams(out(name)), "video").value().packets, 4500, 3) << name;

    // The tasks end at 25, 50 and 100 percent of the run.
    const QMap<QString, int> endOf = {{"one.avi", 25}, {"two.avi", 50}, {"three.avi", 100}};
    QMap<QString, QSet<QString>> seen;
    for (const ProgressLine& line : progressLines(r.out)) {
        ASSERT_TRUE(endOf.contains(line.output)) << line.output.toStdString();
        EXPECT_LE(line.percent, endOf[line.output]) << line.output.toStdString();
        seen[line.output].insert(line.rest);
    }
    EXPECT_EQ(seen.size(), 3);
    for (const QSet<QString>& states : seen)
        EXPECT_GE(states.size(), 2); // the step and its progress moved while each task ran
    EXPECT_FALSE(QFile::exists(workDir() + "pocketTaches.txt"));
}

// The run reads each task's source before the task starts and hands that over: the encoder front,
// started before every encoding, then starts without loading FFmpeg's libraries (the dynamic
// loader's own record of what each program of the run loaded says so), and encodes right.
TEST_F(RunQueue, TheEncoderFrontOfATaskStartsWithoutFfmpegsLibraries) {
    QTemporaryDir loads;
    ASSERT_TRUE(loads.isValid());
    m_env.insert("LD_DEBUG", "files");
    m_env.insert("LD_DEBUG_OUTPUT", loads.filePath("ld"));
    const ProgramResult r = runList(
        {record(clip("clip.avi"), out("one.avi")), record(clip("long.avi"), out("two.avi"))},
        {"--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_NEAR(streamOf(probeStreams(out("one.avi")), "video").value().packets, 100, 1);
    EXPECT_NEAR(streamOf(probeStreams(out("two.avi")), "video").value().packets, 1500, 1);
    int fronts = 0;
    for (const QString& name : QDir(loads.path()).entryList(QDir::Files)) {
        QFile record(loads.filePath(name));
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QByteArray loaded = record.readAll();
        if (!loaded.contains("initialize program: ./" + QByteArray(tools::kEncoder)))
            continue;
        ++fronts;
        EXPECT_FALSE(loaded.contains("libavformat")) << name.toStdString();
    }
    EXPECT_EQ(fronts, 2);
}

TEST_F(RunQueue, StopLeavesNothingRunningAndKeepsTheInterruptedTask) {
    const QString list = m_home.filePath("tasks.vireo");
    // The fourth and fifth tasks, written by hand, would destroy what the first one read and
    // wrote: they come after the stop, and the resume must keep those files as the run would
    // have. The sixth would only look like it under another device.
    ASSERT_TRUE(QFile::copy(clip("clip.avi"), out("mine.avi")));
    ASSERT_TRUE(writeListFile(list, {record(out("mine.avi"), out("first.avi"), 4),
                                     record(longerClip(), out("second.avi"), 180),
                                     record(clip("clip.avi"), out("third.avi"), 4),
                                     record(clip("clip.avi"), out("mine.avi"), 4),
                                     record(clip("clip.avi"), out("first.avi"), 4),
                                     record(clip("clip.avi"), out("first_.avi"), 4)}));
    const QByteArray mine = [&] {
        QFile f(out("mine.avi"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // An older file where the third task will write.
    ASSERT_TRUE(QFile::copy(clip("clip.avi"), out("third.avi")));
    TestProcess cli;
    cli.setProcessEnvironment(m_env);
    // Three minutes in two passes give the second task time enough to be caught in the middle,
    // also where many cores encode a minute in a second.
    cli.start(VIREO_BUILD_DIR "/cli/vireo-cli",
              {"run", list, "--device", "PDA", "--switch", "2pass"});
    ASSERT_TRUE(cli.waitForStarted());
    // Wait until the second task is encoding.
    QString printed = readUntil(cli, "second\\.avi  Encoding PASS 1 \\([1-9]");
    ASSERT_TRUE(printed.contains("second.avi")) << printed.toStdString();
    EXPECT_FALSE(runProcesses(workDir()).isEmpty());
    ASSERT_TRUE(signalIfRunning(cli, SIGINT)) << printed.toStdString();
    ASSERT_TRUE(cli.finishWithin(30000));
    printed += QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(cli.result(), 1);
    EXPECT_TRUE(printed.contains("Encoding stopped")) << printed.toStdString();
    // What its encoder made for itself is of no use to a resume, which begins with the first
    // pass: the pictures kept for the second, the unfinished statistics, the engines' reports.
    EXPECT_EQ(QDir(workDir())
                  .entryList({"vireo-pass-pictures.*", "divx2pass-0.log", "vireo-engine-*",
                              "vireo-decoder-*"},
                             QDir::Files),
              QStringList());
    // The interrupted task left part of its file: it is no written output. The one after it
    // never ran, whatever stands at its output.
    EXPECT_TRUE(printed.contains("Stopped: " + out("second.avi"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Written: " + out("second.avi")));
    EXPECT_TRUE(printed.contains("Left for resume: " + out("third.avi") + "\n"))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains("Written: " + out("third.avi")));

    EXPECT_TRUE(runProcesses(workDir()).isEmpty());
    EXPECT_NEAR(streamOf(probeStreams(out("first.avi")), "video").value().packets, 100, 1);
    const ListLoadResult left = readListFile(workDir() + "pocketTaches.txt");
    ASSERT_EQ(left.records.size(), 5);
    EXPECT_EQ(left.records[0].outputPath(), out("second.avi"));
    EXPECT_EQ(left.records[1].outputPath(), out("third.avi"));
    const QByteArray film = [&] {
        QFile f(out("first.avi"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // resume takes the run up again from the interrupted task, and passes over the two tasks
    // as the run would have: the first task's source and film stay as they were, also on a
    // device whose container step would write and then delete first.avi.
    const ProgramResult resumed = vireoCli({"resume", "--device", "Archos AV300 series"}, m_env);
    EXPECT_EQ(resumed.exitCode, 1) << resumed.out.toStdString();
    // In two passes, as the run was begun, though the switch is not given again.
    EXPECT_TRUE(resumed.out.contains("Switches of the interrupted run: --switch 2pass"))
        << resumed.out.toStdString();
    QFile report(workDir() + "Log.txt");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("vpass=2"));
    EXPECT_TRUE(resumed.out.contains("Written: " + out("third_.avi"))) << resumed.out.toStdString();
    // The film is the first task's under the device it was made for (first.avi): a task that
    // writes first_.avi and its copy first__.avi harms nothing.
    EXPECT_TRUE(resumed.out.contains("Written: " + out("first__.avi")))
        << resumed.out.toStdString() << resumed.err.toStdString();
    EXPECT_TRUE(resumed.err.contains("would overwrite the source of another task of the list (" +
                                     out("mine.avi") + ")"))
        << resumed.err.toStdString();
    EXPECT_TRUE(resumed.err.contains("would overwrite the film of a task done before it (" +
                                     out("first.avi") + ")"))
        << resumed.err.toStdString();
    QFile source(out("mine.avi")), done(out("first.avi"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && done.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), mine);
    EXPECT_EQ(done.readAll(), film);
    EXPECT_FALSE(QFile::exists(workDir() + "pocketTaches.txt"));
}

TEST_F(RunQueue, BadSourcesAreReportedAndTheRunGoesOn) {
    writeBytes(out("text.avi"), "this is not a video\n");
    writeBytes(out("empty.avi"), "");
    QFile whole(clip("clip.avi"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    writeBytes(out("short.avi"), whole.read(whole.size() / 3));
    const ProgramResult r =
        runList({record(out("missing.avi"), out("a.avi")), record(out("text.avi"), out("b.avi")),
                 record(out("empty.avi"), out("c.avi")), record(clip("clip.avi"), out("good.avi"))},
                {"--device", "PDA"});
    EXPECT_EQ(r.exitCode, 1);
    // The encoder gave up on each, and said why.
    EXPECT_TRUE(r.out.contains("Failed: " + out("a.avi") + " (")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Failed: " + out("b.avi") + " (")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Failed: " + out("c.avi") + " (")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Written: " + out("good.avi")));

    const ProgramResult truncated =
        runList({record(out("short.avi"), out("d.avi"))}, {"--device", "PDA"});
    EXPECT_LE(truncated.exitCode, 1);
    if (QFile::exists(out("d.avi"))) {
        EXPECT_LT(streamOf(probeStreams(out("d.avi")), "video").value().packets, 100);
    }

    // The encoder's messages reach the end report.
    const QString report = readText(workDir() + "Log.txt");
    EXPECT_FALSE(readText(workDir() + "2.txt").isEmpty());
    EXPECT_TRUE(report.contains("Starting mencoder.exe..."));
}

TEST_F(RunQueue, EndReportHoldsEncoderLinesAndLogs) {
    const ProgramResult r =
        runList({record(clip("clip.avi"), out("r.avi"))}, {"--device", "Smartphone"});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList report = readText(workDir() + "Log.txt").split("\r\n");
    EXPECT_EQ(report[0], "Vireo");
    EXPECT_EQ(report[2], "    Template selected : Smartphone");
    EXPECT_TRUE(report[4].startsWith("./mencoder.exe \"" + clip("clip.avi") + "\""));
    EXPECT_FALSE(readText(workDir() + "Log.txt").contains("LauMin"));
    EXPECT_FALSE(readText(workDir() + "Log.txt").contains("echo"));
    EXPECT_EQ(report.count(QString(64, '~')), 3);
    EXPECT_TRUE(report.contains("Starting mencoder.exe..."));
    for (const QString& line : report)
        EXPECT_FALSE(line.contains("codecs.conf") || line == ": No such file or directory");
}

TEST_F(RunQueue, ASecondStartOnTheSameWorkingDirectoryIsRefusedWhateverItsEnvironment) {
    TestProcess first;
    first.setProcessEnvironment(m_env);
    const QString list = m_home.filePath("tasks.vireo");
    // Three minutes for the larger picture of the VGA device: the run must outlast the four
    // refused starts and the window program's, which take seconds each under the sanitizers.
    ASSERT_TRUE(writeListFile(list, {record(longerClip(), out("l.avi"), 180)}));
    first.start(VIREO_BUILD_DIR "/cli/vireo-cli", {"run", list, "--device", "VGA (e800)"});
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const pid_t pid : runProcesses(workDir()))
                if (const auto stat = processStat(pid); stat && stat->name == "mencoder.exe")
                    return true;
            return false;
        },
        60000));
    const QList<pid_t> firstRun = runProcesses(workDir());

    // The working directory comes from the stored "TempRep", whatever the second one's runtime
    // and cache folders are.
    const QString second = m_home.filePath("second.vireo");
    ASSERT_TRUE(writeListFile(second, {record(clip("clip.avi"), out("s.avi"))}));
    const QString elsewhere = m_home.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    const struct {
        const char* environment;
        std::function<void(QProcessEnvironment&)> change;
    } cases[] = {
        {"the same", [](QProcessEnvironment&) {}},
        {"another runtime folder",
         [&](QProcessEnvironment& env) { env.insert("XDG_RUNTIME_DIR", elsewhere); }},
        {"no runtime folder", [](QProcessEnvironment& env) { env.remove("XDG_RUNTIME_DIR"); }},
        {"another cache folder",
         [&](QProcessEnvironment& env) { env.insert("XDG_CACHE_HOME", elsewhere); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        QProcessEnvironment env = m_env;
        c.change(env);
        const ProgramResult r = vireoCli({"run", second, "--device", "PDA"}, env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "vireo-cli: Vireo is already running.\n");
        EXPECT_EQ(r.out, "");
    }
    // The window program ends at once without a window or a word.
    QProcessEnvironment gui = m_env;
    gui.insert("XDG_RUNTIME_DIR", elsewhere);
    gui.insert("QT_QPA_PLATFORM", "offscreen");
    const ProgramResult window = runProgram(VIREO_BUILD_DIR "/app/vireo", {}, gui, 30000);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_EQ(window.out, "");

    EXPECT_FALSE(QFile::exists(out("s.avi")));
    // The first run went on undisturbed: still encoding, then stopped here, or (FFmpeg being
    // quick) already done with its output whole.
    for (const pid_t pid : firstRun)
        EXPECT_FALSE(hasEnded(pid) && first.state() == QProcess::Running)
            << "the first run lost process " << pid;
    signalIfRunning(first, SIGINT); // nothing to stop once it is done
    ASSERT_TRUE(first.finishWithin(30000));
    const QByteArray printed = first.readAllStandardOutput();
    if (printed.contains("Encoding stopped")) {
        EXPECT_EQ(first.result(), 1);
    } else {
        EXPECT_EQ(first.result(), 0) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Written: " + out("l.avi").toUtf8())) << printed.toStdString();
    }
    EXPECT_TRUE(runProcesses(workDir()).isEmpty());
}

TEST_F(RunQueue, ATaskThatCannotStartEndsTheRunAndStaysListed) {
    // A folder where the script must go cannot be deleted as a file.
    QDir().mkpath(workDir() + "temp.sh/held");
    const ProgramResult r =
        runList({record(clip("clip.avi"), out("never.avi"))}, {"--device", "PDA"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Unable to delete temporary file " + workDir() + "temp.sh."))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Missing: " + out("never.avi")));
    EXPECT_EQ(readListFile(workDir() + "pocketTaches.txt").records.size(), 1);
}

// The process of the working directory that runs `program` with `argument` among its arguments.
static pid_t runProcessNamed(const QString& workDir, const QString& program,
                             const QByteArray& argument) {
    for (pid_t pid : runProcesses(workDir)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (QFileInfo(QString::fromLocal8Bit(args.value(0))).fileName() == program &&
            (argument.isEmpty() || args.contains(argument)))
            return pid;
    }
    return 0;
}

TEST_F(RunQueue, ATaskWhoseLauncherDiesFailsAndTheRunGoesOn) {
    const std::pair<const char*, QByteArray> victims[] = {{"mencodersh.exe", "temp.sh"},
                                                          {"LauMin.exe", "-e"}};
    for (const auto& [program, argument] : victims) {
        SCOPED_TRACE(program);
        QFile::remove(out("after.avi"));
        const QString list = m_home.filePath("tasks.vireo");
        ASSERT_TRUE(writeListFile(list, {record(longerClip(), out("broken.avi"), 180),
                                         record(clip("clip.avi"), out("after.avi"), 4)}));
        QProcess cli;
        cli.setProcessEnvironment(m_env);
        cli.start(VIREO_BUILD_DIR "/cli/vireo-cli", {"run", list, "--device", "PDA"});
        ASSERT_TRUE(cli.waitForStarted());
        // At the step's start: its processes are there, and the encode has all of it to go.
        QString printed = readUntil(cli, "broken\\.avi  Encoding streams \\(");
        const pid_t victim = runProcessNamed(workDir(), program, argument);
        ASSERT_NE(victim, 0) << printed.toStdString();
        kill(victim, SIGKILL);

        ASSERT_TRUE(cli.waitForFinished(60000));
        printed += QString::fromUtf8(cli.readAllStandardOutput());
        const QString errors = QString::fromUtf8(cli.readAllStandardError());
        EXPECT_EQ(cli.exitCode(), 1);
        EXPECT_TRUE(printed.contains("Failed: " + out("broken.avi"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Written: " + out("after.avi"))) << printed.toStdString();
        EXPECT_TRUE(errors.contains("ended before its last step")) << errors.toStdString();
        EXPECT_TRUE(readText(workDir() + "Log.txt").contains("ended before its last step"));
        EXPECT_NEAR(streamOf(probeStreams(out("after.avi")), "video").value().packets, 100, 1);
        EXPECT_TRUE(runProcesses(workDir()).isEmpty());
        EXPECT_FALSE(QFile::exists(workDir() + "pocketTaches.txt"));
    }
}

TEST_F(RunQueue, ClosingTheTerminalStopsTheRunAsCtrlCDoes) {
    const QString list = m_home.filePath("tasks.vireo");
    ASSERT_TRUE(writeListFile(list, {record(longerClip(), out("hup.avi"), 180)}));
    QProcess cli;
    cli.setProcessEnvironment(m_env);
    // As a script would start it: the stopped task ends its JSON lines too.
    cli.start(VIREO_BUILD_DIR "/cli/vireo-cli",
              {"run", list, "--device", "PDA", "--progress=json"});
    ASSERT_TRUE(cli.waitForStarted());
    QString printed = readUntil(cli, "\"step\":\"Encoding streams\"");
    ASSERT_FALSE(runProcesses(workDir()).isEmpty()) << printed.toStdString();
    ASSERT_TRUE(signalIfRunning(cli, SIGHUP)) << printed.toStdString();
    ASSERT_TRUE(cli.waitForFinished(30000));
    printed += QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(
        printed.trimmed().endsWith("\"task\":\"" + out("hup.avi") + "\",\"written\":false}"))
        << printed.toStdString();
    const QString account = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(account.contains("Stopped: " + out("hup.avi"))) << account.toStdString();
    EXPECT_TRUE(runProcesses(workDir()).isEmpty());
    EXPECT_EQ(readListFile(workDir() + "pocketTaches.txt").records.size(), 1);
}
