// mencodersh.exe runs the scripts Vireo writes: CR LF lines, every line, the shell's status.

#include "tests/helpers/ProcessInfo.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestFiles.h"
#include "tests/helpers/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using vireo::test::readFile;

namespace {

const QString kShell = QStringLiteral(VIREO_BUILD_DIR "/tools/script-shell/vireo-script-shell");

class ScriptShellTest : public ::testing::Test {
  protected:
    QString path(const char* name) const { return m_work.filePath(QLatin1String(name)); }

    // Writes the bytes as given, with no text mode, so the CR LF line ends under test reach the
    // shell unchanged.
    void writeScript(const QByteArray& text) {
        QFile file(path("temp.sh"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves only this helper, not
    // the calling test. The working directory makes the script's name and its redirections resolve
    // inside m_work.
    void start(QProcess& shell, const QString& script = QStringLiteral("temp.sh")) {
        shell.setWorkingDirectory(m_work.path());
        shell.start(kShell, {script});
        ASSERT_TRUE(shell.waitForStarted());
    }

    // Gives the shell's exit code, or a negative value no exit code can equal: -100 when it did
    // not finish in 30 s, -200 when it did not exit normally.
    int run(const QByteArray& stdinText = {}) {
        vireo::test::TestProcess shell;
        start(shell);
        shell.write(stdinText);
        // Without this end of input a script that reads to the end, such as "cat > in.txt", would
        // wait until the time limit.
        shell.closeWriteChannel();
        if (!shell.finishWithin(30000))
            return -100;
        m_err = shell.readAllStandardError();
        return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -200;
    }

    // GoogleTest builds a new fixture for each test, so each one starts in an empty directory of
    // its own.
    QTemporaryDir m_work;
    QByteArray m_err;
};

struct ScriptCase {
    const char* name;
    QByteArray script;
    int status;
    QList<std::pair<const char*, QByteArray>> files; // expected content; empty: no such file
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptCases : public ScriptShellTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptCases, RunsEveryLineInTheCurrentDirectory) {
    const ScriptCase& c = GetParam();
    writeScript(c.script);
    EXPECT_EQ(run(), c.status);
    for (const auto& [name, content] : c.files) {
        EXPECT_EQ(QFile::exists(path(name)), !content.isEmpty()) << name;
        EXPECT_EQ(readFile(path(name)), content) << name;
    }
}

// The status is that of the last command run: after_a_failure gives 0 because echo follows the
// failures, last_status gives 1 from a final "false" that has no line end.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptCases,
    ::testing::Values(
        ScriptCase{"after_a_failure",
                   "false\r\n./missing.exe >> 1.txt 2>> 2.txt\r\necho after > after.txt\r\n",
                   0,
                   {{"after.txt", "after\n"}}},
        // Only the CR of a line end goes; a quoted file name with a CR in it would not match.
        ScriptCase{"crlf_lines",
                   "echo \"a b\" > \"x y.txt\"\r\necho \"c\rd\" > cr.txt\r\n",
                   0,
                   {{"x y.txt", "a b\n"}, {"cr.txt", "c\rd\n"}}},
        ScriptCase{"last_status", "echo one > one.txt\r\nfalse", 1, {{"one.txt", "one\n"}}},
        ScriptCase{"exit_stops", "exit 3\r\necho no > no.txt\r\n", 3, {{"no.txt", ""}}},
        ScriptCase{"pipes_and_redirections",
                   "printf 'x\\ny\\n' | wc -l >> n.txt 2>> 2.txt\r\nls nothing 2>> 2.txt\r\n",
                   2,
                   {{"n.txt", "2\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptShellTest, LeavesNoCopyOfTheScriptAndPassesItsInputOn) {
    writeScript("cat > in.txt\r\n");
    EXPECT_EQ(run("keys"), 0);
    EXPECT_EQ(readFile(path("in.txt")), "keys");
    // Hidden entries are listed too, so a copy under a dot name would also fail this.
    EXPECT_EQ(QDir(m_work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"in.txt", "temp.sh"}));
}

TEST_F(ScriptShellTest, AMissingScriptIsNamed) {
    vireo::test::TestProcess shell;
    start(shell, QStringLiteral("nothing.sh"));
    ASSERT_TRUE(shell.finishWithin(30000));
    EXPECT_EQ(shell.exitCode(), 127);
    EXPECT_TRUE(shell.readAllStandardError().contains("nothing.sh"));
}

class StopSignal : public ScriptShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, EndsTheScriptAndEverythingItRuns) {
    writeScript("echo $$ > sh.pid\r\nsleep 30\r\necho after > after.txt\r\n");
    vireo::test::TestProcess shell;
    start(shell);
    // The redirection creates the file before echo fills it, so only the closing newline shows
    // that the whole process id is there.
    ASSERT_TRUE(vireo::test::waitUntil([&] { return readFile(path("sh.pid")).endsWith('\n'); }));
    const pid_t sh = readFile(path("sh.pid")).trimmed().toInt();
    // Whatever the outcome, nothing of the script outlives the test.
    const std::unique_ptr<void, std::function<void(void*)>> cleanUp(
        this, [sh](void*) { kill(-sh, SIGKILL); });
    // Declared outside the lambda so that the list from the last poll remains for the check after
    // the signal.
    QList<pid_t> sleeps;
    ASSERT_TRUE(vireo::test::waitUntil([&] {
        sleeps = vireo::test::childrenOf(sh);
        // A newly forked child still bears the shell's name until it executes sleep, hence the
        // check by name.
        return !sleeps.isEmpty() && vireo::test::processStat(sleeps.first())->name == "sleep";
    }));

    ASSERT_TRUE(vireo::test::signalIfRunning(shell, GetParam()));
    // The limit is well below the script's 30 s sleep, so running to its natural end cannot pass.
    ASSERT_TRUE(shell.finishWithin(10000));
    // The usual shell convention: SIGTERM is 15, so 143; SIGINT gives 130 and SIGHUP 129.
    EXPECT_EQ(shell.exitCode(), 128 + GetParam());
    EXPECT_TRUE(vireo::test::hasEnded(sh));
    EXPECT_TRUE(vireo::test::waitUntil([&] { return vireo::test::hasEnded(sleeps.first()); }));
    EXPECT_FALSE(QFile::exists(path("after.txt")));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace
