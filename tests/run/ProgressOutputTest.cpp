// What a run prints while it encodes, as a person at a terminal and a script see it: the progress
// line through a pseudo-terminal, the JSON lines, and --quiet.

#include "tests/run/RunFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vireo;
using namespace vireo::test;

namespace {

class ProgressOutput : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        makeClip("long.avi", testSource("640x480", 60, 440) +
                                 QStringList{"-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame"});
    }

    // Long enough for the encoder to report a speed and a projected size, which it does once it
    // has run for a second: three minutes of this picture take a fast machine about three.
    QList<TaskRecord> twoTasks() {
        const QString source = joinedClip("longer.avi", "long.avi", 3);
        return {record(source, out("first.avi"), 180), record(source, out("second.avi"), 180)};
    }

    // Runs vireo-cli with its output on a pseudo-terminal, as in a terminal window; gives all it
    // printed there. The deadline only ends a run that hangs.
    QString runOnTerminal(const QStringList& args) {
        std::vector<QByteArray> argBytes{QByteArray(VIREO_BUILD_DIR "/cli/vireo-cli")};
        for (const QString& a : args)
            argBytes.push_back(a.toLocal8Bit());
        std::vector<QByteArray> envBytes;
        for (const QString& e : m_env.toStringList())
            envBytes.push_back(e.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (QByteArray& a : argBytes)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray& e : envBytes)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        EXPECT_GT(pid, 0);
        if (pid <= 0)
            return {};
        QByteArray printed;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 180000) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 500) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0 && errno != EINTR)
                break; // EIO: the program ended and closed the terminal
            if (n > 0)
                printed.append(buffer, n);
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(master);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed.toStdString();
        return QString::fromUtf8(printed);
    }
};

TEST_F(ProgressOutput, TerminalLineNamesTheRunningTaskInEnglishFigures) {
    const QString list = m_home.filePath("tasks.vireo");
    ASSERT_TRUE(writeListFile(list, twoTasks()));
    const QString printed = runOnTerminal({"run", list, "--device", "PDA"});
    SCOPED_TRACE(printed.toStdString());

    // The line is redrawn in place: each state follows a carriage return.
    QStringList states;
    for (const QString& chunk : printed.split('\r'))
        if (chunk.startsWith('[') && chunk.contains("%  "))
            states << chunk.section("\033[K", 0, 0).trimmed();
    ASSERT_FALSE(states.isEmpty());
    bool projected = false, speed = false;
    for (const QString& state : states) {
        SCOPED_TRACE(state.toStdString());
        // Each state names one task, and the task it names is the one running.
        EXPECT_NE(state.contains("first.avi"), state.contains("second.avi"));
        EXPECT_FALSE(state.contains(','));
        EXPECT_FALSE(state.contains(" 0 fps"));
        EXPECT_FALSE(state.contains("Mo"));
        EXPECT_FALSE(state.contains("-->"));
        projected |= QRegularExpression(R"(Projected size: \d+ MB)").match(state).hasMatch();
        speed |= QRegularExpression(R"(Speed: [1-9]\d* fps)").match(state).hasMatch();
        if (state.contains("(")) { // a step's share, with a full stop
            EXPECT_TRUE(QRegularExpression(R"(\(\d+\.\d\d%\))").match(state).hasMatch());
        }
    }
    EXPECT_TRUE(projected);
    EXPECT_TRUE(speed);
    EXPECT_TRUE(states.first().contains("first.avi"));
    EXPECT_TRUE(states.last().contains("second.avi"));

    // Each task ends with its time and its real size, against the projection where one was
    // made before it ended (on a busy machine a short task can end first), the run with its
    // time, each on a line of its own.
    int projectedTasks = 0;
    for (const char* name : {"first.avi", "second.avi"}) {
        const QRegularExpressionMatch done =
            QRegularExpression(
                QString(R"(\nDone: %1 in \d+\.\d s, \d+\.\d MB( \(projected \d+ MB\))?\r?\n)")
                    .arg(QRegularExpression::escape(name)))
                .match(printed);
        EXPECT_TRUE(done.hasMatch()) << name;
        projectedTasks += done.hasCaptured(1) ? 1 : 0;
    }
    EXPECT_GE(projectedTasks, 1);
    EXPECT_TRUE(
        QRegularExpression(R"(\nElapsed: \d+\.\d s\r?\nWritten: )").match(printed).hasMatch());
}

TEST_F(ProgressOutput, JsonLinesGiveEachTasksFiguresAndQuietGivesOnlyTheResult) {
    const ProgramResult json = runList(twoTasks(), {"--device", "PDA", "--progress=json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QMap<QString, double> lastPercent;
    QStringList order;
    QStringList done;
    bool speed = false, size = false, remaining = false;
    // Standard output is for a program reading JSON lines: nothing else is printed there.
    for (const QString& line : json.out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        // Each task's last object says it has ended, and whether its output was written.
        if (o.contains("done")) {
            EXPECT_TRUE(o["written"].toBool()) << line.toStdString();
            EXPECT_GT(o["size_mb"].toDouble(), 0) << line.toStdString();
            done << o["task"].toString();
            continue;
        }
        for (const char* field :
             {"task", "step", "percent", "speed_fps", "projected_size_mb", "remaining_seconds"})
            EXPECT_TRUE(o.contains(field)) << field << " in " << line.toStdString();
        EXPECT_FALSE(o["step"].toString().isEmpty()) << line.toStdString();
        const QString task = o["task"].toString();
        if (order.isEmpty() || order.last() != task)
            order << task;
        // Within a task the share done never goes back.
        EXPECT_GE(o["percent"].toDouble(), lastPercent.value(task, 0)) << line.toStdString();
        lastPercent[task] = o["percent"].toDouble();
        speed |= o["speed_fps"].toDouble() > 0;
        size |= o["projected_size_mb"].toDouble() > 0;
        remaining |= o["remaining_seconds"].isDouble();
        EXPECT_FALSE(o["speed_fps"].isDouble() && o["speed_fps"].toDouble() == 0);
    }
    EXPECT_EQ(order, QStringList({out("first.avi"), out("second.avi")}));
    EXPECT_EQ(done, order);
    EXPECT_TRUE(speed && size && remaining);
    EXPECT_LE(lastPercent[out("first.avi")], 50);
    // The account a person reads goes to standard error.
    EXPECT_TRUE(json.err.startsWith("Device: PDA\n")) << json.err.toStdString();
    EXPECT_TRUE(json.err.contains("\nWritten: " + out("second.avi") + "\nReport: "))
        << json.err.toStdString();

    QFile::remove(out("first.avi"));
    QFile::remove(out("second.avi"));
    const ProgramResult quiet = runList(twoTasks(), {"--device", "PDA", "--quiet"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    EXPECT_EQ(quiet.out, "Written: " + out("first.avi") + "\nWritten: " + out("second.avi") +
                             "\nReport: " + workDir() + "Log.txt\n");
    EXPECT_EQ(quiet.err, "");
}

// Tasks that end before the run is first looked at (a few seconds of picture on a fast machine)
// still end with their lines, in plain text and in JSON.
TEST_F(ProgressOutput, ShortTasksEndWithTheirLinesToo) {
    const QList<TaskRecord> two{record(clip("clip.avi"), out("a.avi")),
                                record(clip("clip.avi"), out("b.avi"))};
    const ProgramResult plain = runList(two, {"--device", "PDA"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    for (const char* name : {"a.avi", "b.avi"})
        EXPECT_TRUE(QRegularExpression(QString(R"(\nDone: %1 in \d+\.\d s, \d+\.\d MB)").arg(name))
                        .match(plain.out)
                        .hasMatch())
            << name << "\n"
            << plain.out.toStdString();

    QFile::remove(out("a.avi"));
    QFile::remove(out("b.avi"));
    const ProgramResult json = runList(two, {"--device", "PDA", "--progress=json"});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    QStringList done;
    for (const QString& line : json.out.split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        if (o.contains("done") && o["written"].toBool())
            done << o["task"].toString();
    }
    EXPECT_EQ(done, QStringList({out("a.avi"), out("b.avi")})) << json.out.toStdString();
}

} // namespace
