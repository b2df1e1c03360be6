// A run killed with SIGKILL at any moment, as a power cut or an impatient user does it, through
// vireo-cli or the window program, and taken up again: the list file and the value store are whole
// after every kill, no task is lost or listed twice, and the last resume writes every output. The
// run's own processes killed alone fail their task and let the run go on.

#include "platform/ValueStore.h"
#include "platform/ValueStoreFormat.h"
#include "tests/run/RunFixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <csignal>

using namespace vireo;
using namespace vireo::test;

namespace {

class KillAnywhere : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        makeClip("tiny.avi", testSource("64x48", 1, 440) + QStringList{"-c:v", "mpeg4", "-q:v", "5",
                                                                       "-c:a", "libmp3lame", "-ar",
                                                                       "22050", "-ac", "1"});
        makeClip("long.avi", testSource("320x240", 30, 440) +
                                 QStringList{"-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame"});
    }

    QString listFile() const { return workDir() + "pocketTaches.txt"; }
    QString storeFile() const { return m_home.filePath("XDG_CONFIG_HOME") + "/Vireo/values.reg"; }

    // A whole output: the clip's second of picture.
    static bool complete(const QString& path) {
        if (!QFile::exists(path))
            return false;
        const auto video = streamOf(probeStreams(path), "video");
        return video && video->packets >= 24;
    }

    // The store reads back to exactly what was written: a torn file would lose lines or end in
    // the middle of one.
    void expectStoreWhole(const char* when) {
        QFile f(storeFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << when;
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(formatValueStore(parseValueStore(bytes)), bytes) << when;
        const ValueStore store(storeFile());
        EXPECT_EQ(store.readInteger("Software\\Test", "Marker"), 7u) << when;
    }
};

} // namespace

TEST_F(KillAnywhere, FiftyKillsLoseNoTaskAndResumeFinishesEveryOutput) {
    QList<TaskRecord> tasks;
    QStringList outputs;
    for (int i = 1; i <= 3; ++i) {
        const QString source = out(QStringLiteral("source%1.avi").arg(i));
        ASSERT_TRUE(QFile::copy(clip("tiny.avi"), source));
        outputs << out(QStringLiteral("out%1.avi").arg(i));
        tasks << record(source, outputs.last(), 1);
    }
    const QString list = m_home.filePath("tasks.vireo");
    ASSERT_TRUE(writeListFile(list, tasks));
    ASSERT_TRUE(ValueStore(storeFile()).writeInteger("Software\\Test", "Marker", 7));

    // One run uninterrupted tells how long a run lasts here; kills fall anywhere within it.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(vireoCli({"run", list, "--device", "PDA"}, m_env).exitCode, 0);
    const int runMs = int(clock.elapsed());
    for (const QString& output : outputs)
        ASSERT_TRUE(complete(output)) << output.toStdString();

    const quint32 seed = QRandomGenerator::system()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int cycles = 0, resumed = 0, windowRuns = 0;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const bool pending = QFile::exists(listFile());
        if (!pending)
            for (const QString& output : outputs)
                QFile::remove(output);
        // Every other run goes through the window program, driven as a user would: it answers
        // yes to the resume question and clicks "Tout compresser".
        const bool window = random.bounded(2) == 0;
        TestProcess program;
        if (window) {
            QProcessEnvironment env = m_env;
            env.insert("QT_QPA_PLATFORM", "offscreen");
            program.setProcessEnvironment(env);
            program.start(VIREO_BUILD_DIR "/tests/helpers/gui_encode_all",
                          pending ? QStringList{"PDA"} : QStringList{"PDA", list});
        } else {
            program.setProcessEnvironment(m_env);
            program.start(VIREO_BUILD_DIR "/cli/vireo-cli",
                          pending ? QStringList{"resume", "--device", "PDA"}
                                  : QStringList{"run", list, "--device", "PDA"});
        }
        ASSERT_TRUE(program.waitForStarted());
        resumed += pending;
        windowRuns += window;
        // Half a run at most: a resume starts its task again, so each kill lets the run move on by
        // a task or so, and the kills of a cycle fall on every part of it. The window program
        // takes longer to start, so its kills reach a little further.
        QThread::msleep(random.bounded(runMs / 2 + (window ? 600 : 100)));
        signalIfRunning(program, SIGKILL);
        program.waitForFinished(10000);
        // A program that ended before the kill must have ended well.
        if (program.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        }
        // The run's launcher and encoder outlive the program; `stop` ends them as a user would.
        const ProgramResult stopped = vireoCli({"stop"}, m_env);
        ASSERT_EQ(stopped.exitCode, 0) << stopped.out.toStdString() << stopped.err.toStdString();
        ASSERT_TRUE(runProcesses(workDir()).isEmpty());

        expectStoreWhole("after a kill");
        if (!QFile::exists(listFile())) {
            // Killed before the run began, or after its end: nothing or everything written.
            int written = 0;
            for (const QString& output : outputs)
                written += complete(output);
            EXPECT_TRUE(written == 0 || written == 3) << written << " outputs written";
            cycles += written == 3;
            continue;
        }
        const ListLoadResult left = readListFile(listFile());
        ASSERT_TRUE(left.opened);
        EXPECT_TRUE(left.rejectedLines.isEmpty());
        ASSERT_LE(left.records.size(), 3);
        // The tasks left are the last ones of the run, in order, each once; the ones before
        // them were written whole.
        const qsizetype done = 3 - left.records.size();
        for (qsizetype i = 0; i < left.records.size(); ++i)
            EXPECT_EQ(left.records[i].outputPath(), outputs[done + i]);
        for (qsizetype i = 0; i < done; ++i)
            EXPECT_TRUE(complete(outputs[i])) << outputs[i].toStdString() << " lost";
    }
    RecordProperty("full_cycles", cycles);
    RecordProperty("resumes", resumed);
    RecordProperty("window_runs", windowRuns);

    // The last resume finishes what the kills left. A last kill that fell before its run began
    // left no list to resume and the outputs deleted for that run: the list is run once more.
    if (QFile::exists(listFile())) {
        const ProgramResult r = vireoCli({"resume", "--device", "PDA"}, m_env);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    } else if (!std::all_of(outputs.begin(), outputs.end(), complete)) {
        const ProgramResult r = vireoCli({"run", list, "--device", "PDA"}, m_env);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(listFile()));
    expectStoreWhole("at the end");
    for (const QString& output : outputs)
        EXPECT_TRUE(complete(output)) << output.toStdString();
}

TEST_F(KillAnywhere, AKilledEncoderFailsItsTaskAndTheRunGoesOn) {
    // The encoder front and the FFmpeg it runs, each killed alone in the middle of an encode.
    const QString longer = joinedClip("longer.avi", "long.avi", 4);
    for (const char* victim : {"mencoder.exe", "ffmpeg"}) {
        SCOPED_TRACE(victim);
        QFile::remove(out("after.avi"));
        const QString list = m_home.filePath("tasks.vireo");
        ASSERT_TRUE(writeListFile(list, {record(longer, out("broken.avi"), 120),
                                         record(clip("tiny.avi"), out("after.avi"), 1)}));
        TestProcess cli;
        cli.setProcessEnvironment(m_env);
        cli.start(VIREO_BUILD_DIR "/cli/vireo-cli", {"run", list, "--device", "PDA"});
        ASSERT_TRUE(cli.waitForStarted());
        pid_t target = 0;
        QElapsedTimer clock;
        clock.start();
        while (!target && clock.elapsed() < 60000) {
            for (const pid_t pid : runProcesses(workDir()))
                if (const auto stat = processStat(pid); stat && stat->name == victim)
                    target = pid;
            QThread::msleep(20);
        }
        ASSERT_NE(target, 0);
        QThread::msleep(300);
        ::kill(target, SIGKILL);
        ASSERT_TRUE(cli.finishWithin(120000));
        const QString printed = QString::fromUtf8(cli.readAllStandardOutput());
        EXPECT_EQ(cli.result(), 1);
        // The script went on to its last step without an output: the task is said to be missing.
        const QRegularExpression reported("^(Missing|Failed): " +
                                              QRegularExpression::escape(out("broken.avi")),
                                          QRegularExpression::MultilineOption);
        EXPECT_TRUE(printed.contains(reported)) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Written: " + out("after.avi"))) << printed.toStdString();
        EXPECT_TRUE(complete(out("after.avi")));
        EXPECT_FALSE(QFile::exists(listFile()));
    }
}
