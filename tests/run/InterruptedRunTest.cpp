/*
 * These tests check through the command line what becomes of a run that stopped before its list
 * was done. Both watch the list file in the working directory, which holds the tasks still to do
 * and is gone once a run has finished. The first test plants such a file by hand and shows that
 * new work is refused until the user agrees to drop it. The second kills the program in the middle
 * of an encode, so that its child processes live on, then goes through refusal, `stop` and
 * `resume` in that order.
 */
#include "tests/helpers/TestProcess.h"
#include "tests/run/RunFixture.h"

#include <csignal>

using namespace vireo;
using namespace vireo::test;

namespace {

class InterruptedRun : public RunFixture {
  protected:
    // This static function hides the one in RunFixture, which therefore runs only because it is
    // called here.
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        // Long enough to be caught encoding.
        makeClip("long.avi", testSource("640x480", 60, 440) +
                                 QStringList{"-c:v", "mpeg4", "-q:v", "8", "-c:a", "libmp3lame"});
    }

    QString listFile() const { return workDir() + "pocketTaches.txt"; }

    // A file that cannot be opened reads as empty bytes, so a missing file and an empty one look
    // the same to the caller.
    static QByteArray readBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Holds the run where it is, so that it cannot end on its own while the test looks at it; a
    // process started meanwhile is caught by the next round, and a stopped one starts nothing.
    QList<pid_t> freezeRun() const {
        // Holds only the pids that SIGSTOP reached: kill fails for a process that ended after it
        // was listed, and a pid already held is not added again in a later round.
        QList<pid_t> frozen;
        for (int round = 0; round < 3; ++round)
            for (const pid_t pid : runProcesses(workDir()))
                if (!frozen.contains(pid) && kill(pid, SIGSTOP) == 0)
                    frozen << pid;
        return frozen;
    }

    static void thaw(const QList<pid_t>& pids) {
        for (const pid_t pid : pids)
            kill(pid, SIGCONT);
    }

    // True once the run's encoder front is at work in the working directory.
    bool encoderRunning() const {
        for (const pid_t pid : runProcesses(workDir()))
            if (const auto stat = processStat(pid); stat && stat->name == "mencoder.exe")
                return true;
        return false;
    }
};

} // namespace

TEST_F(InterruptedRun, ANewListNeverReplacesTheInterruptedOneUnasked) {
    // The working directory as a first command makes it.
    ASSERT_EQ(vireoCli({"resume"}, m_env).exitCode, 0);
    const QString saved = m_home.filePath("tasks.vireo");
    ASSERT_TRUE(writeListFile(saved, {record(clip("clip.avi"), out("saved.avi"))}));
    const struct {
        const char* name;
        QStringList args;
        // The file the command writes once allowed; its absence after the refusal shows that
        // nothing was encoded.
        const char* output;
    } commands[] = {
        {"convert", {"convert", clip("clip.avi"), "-o", out("converted.avi")}, "converted.avi"},
        {"run", {"run", saved}, "saved.avi"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        // Written anew for each command, because the allowed run at the end of the previous round
        // leaves no list file behind.
        ASSERT_TRUE(writeListFile(listFile(), {record(clip("clip.avi"), out("left.avi")),
                                               record(clip("clip.avi"), out("left2.avi"))}));
        const QByteArray interrupted = readBytes(listFile());

        const ProgramResult refused = vireoCli(c.args, m_env);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "vireo-cli: an interrupted run left 2 task(s) in " + listFile() +
                                   "; `vireo-cli resume` finishes them, --discard-interrupted "
                                   "drops them.\n");
        EXPECT_EQ(readBytes(listFile()), interrupted);
        EXPECT_FALSE(QFile::exists(out(c.output)));

        const ProgramResult allowed =
            vireoCli(c.args + QStringList{"--discard-interrupted"}, m_env);
        EXPECT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
        EXPECT_TRUE(
            allowed.out.contains("Discarded the interrupted list " + listFile() + " (2 tasks).\n"))
            << allowed.out.toStdString();
        EXPECT_TRUE(QFile::exists(out(c.output)));
        // The dropped tasks must not have been run along with the new one.
        EXPECT_FALSE(QFile::exists(out("left.avi")));
        EXPECT_FALSE(QFile::exists(listFile()));
    }
}

TEST_F(InterruptedRun, AKilledCliLeavesItsRunToStopThenResume) {
    const QString list = m_home.filePath("tasks.vireo");
    ASSERT_TRUE(writeListFile(list, {record(clip("long.avi"), out("orphan.avi"), 60),
                                     record(clip("clip.avi"), out("after.avi"), 4)}));
    TestProcess owner;
    owner.setProcessEnvironment(m_env);
    owner.start(VIREO_BUILD_DIR "/cli/vireo-cli",
                {"run", list, "--device", "PDA", "--switch", "2pass"});
    // Freezing any earlier could catch the run before its encoder exists, and the checks below
    // need it alive.
    ASSERT_TRUE(waitUntil([&] { return encoderRunning(); }, 60000));
    const QList<pid_t> orphans = freezeRun();

    // A live owner stops its own run.
    const ProgramResult notYours = vireoCli({"stop"}, m_env);
    EXPECT_EQ(notYours.exitCode, 1);
    EXPECT_TRUE(notYours.err.contains("owns its run")) << notYours.err.toStdString();
    ASSERT_TRUE(encoderRunning());

    // SIGKILL cannot be caught, so the owner has no chance to end its children or tidy its list on
    // the way out.
    ASSERT_TRUE(signalIfRunning(owner, SIGKILL));
    ASSERT_TRUE(owner.waitForFinished(30000));
    ASSERT_FALSE(runProcesses(workDir()).isEmpty());

    // Nothing starts beside the orphaned run, whatever the command.
    for (const QStringList& args :
         {QStringList{"resume"}, QStringList{"convert", clip("clip.avi"), "-o", out("x.avi")}}) {
        const ProgramResult r = vireoCli(args, m_env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "vireo-cli: An earlier run is still encoding in " + workDir() +
                             "; `vireo-cli stop` ends it.\n");
    }
    for (const pid_t pid : orphans)
        EXPECT_FALSE(hasEnded(pid)) << "a refused start ended process " << pid;
    // A stopped process acts on no signal it could handle until SIGCONT, so the run is set going
    // again before `stop` has to end it.
    thaw(orphans);

    const ProgramResult stopped = vireoCli({"stop"}, m_env);
    EXPECT_EQ(stopped.exitCode, 0) << stopped.err.toStdString();
    EXPECT_TRUE(stopped.out.startsWith("Ended the run in " + workDir() + ": "))
        << stopped.out.toStdString();
    EXPECT_TRUE(stopped.out.contains("LauMin.exe (pid ")) << stopped.out.toStdString();
    EXPECT_TRUE(stopped.out.contains("`vireo-cli resume` finishes them"));
    EXPECT_TRUE(runProcesses(workDir()).isEmpty());
    // The first task was cut short and the second never began, so both are still listed.
    EXPECT_EQ(readListFile(listFile()).records.size(), 2);

    const ProgramResult again = vireoCli({"stop"}, m_env);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "No run is going on.\n");

    const ProgramResult resumed = vireoCli({"resume", "--device", "PDA"}, m_env);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.out.toStdString() << resumed.err.toStdString();
    // 60 seconds at 25 pictures a second make 1500 packets: the resumed task encodes the whole
    // clip, not just what was left of it.
    EXPECT_NEAR(streamOf(probeStreams(out("orphan.avi")), "video").value().packets, 1500, 1);
    EXPECT_TRUE(QFile::exists(out("after.avi")));
    EXPECT_FALSE(QFile::exists(listFile()));
}
