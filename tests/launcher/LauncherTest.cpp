// LauMin.exe as the encoding script runs it: a real process, with the value store in a private
// configuration folder.

#include "platform/ValueStore.h"
#include "tests/helpers/ProcessInfo.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestFiles.h"
#include "tests/helpers/TestProcess.h"
#include "vocabulary/ToolContract.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace vireo;
using vireo::test::readFile;
using vireo::test::writeFile;

namespace {

// Runs the built launcher as a child process and judges it by what it leaves behind: its exit
// code, the values in the store and the files in its folders. The fixture gives each test a
// private configuration folder, a working directory holding the launcher under its script name,
// and a second folder to start it from, so that a path taken from the wrong place shows. Tests
// first store the working directory where the launcher needs one, then call launch() and read the
// store or list the folders. The script run and the polling test start processes themselves,
// because they look on while those are still running.
const QString kLauncherBinary = QStringLiteral(VIREO_BUILD_DIR "/launcher/vireo-launcher");
const QString kShellBinary =
    QStringLiteral(VIREO_BUILD_DIR "/tools/script-shell/vireo-script-shell");
const QString kKey = QLatin1String(tools::kSettingsKey);

// Lists files by their path relative to the folder, going down into subfolders: b.txt in a gives
// "a/b.txt". Empty folders and hidden files do not show up.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            for (const QString& inner : filesUnder(info.filePath()))
                files << info.fileName() + u'/' + inner;
        else
            files << info.fileName();
    }
    // Sorted at every level, so a caller can compare with a fixed list, which must be in the same
    // case-sensitive order.
    files.sort();
    return files;
}

// The three temporary folders are members, so every test starts with empty ones and they are
// removed with the fixture.
class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        // Set before any store() call or launch, because both the test and the launcher find the
        // store's file through this variable.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QFile::copy(kLauncherBinary, workDir() + QLatin1String(tools::kLauncher));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previousConfig); }

    QString workDir() const { return m_work.path() + u'/'; }
    QString elsewhere() const { return m_elsewhere.path() + u'/'; }
    // Opened anew for each use, so a read looks at what the launcher process has written and not
    // at an object from before it.
    ValueStore store() const { return ValueStore(ValueStore::defaultFilePath()); }
    void storeWorkDir(const QString& folder) {
        store().writeString(kKey, QLatin1String(tools::kWorkDirValue), folder);
    }
    QString stored(const char* name) const {
        return store().readString(kKey, QLatin1String(name)).value_or(QStringLiteral("<none>"));
    }

    // Runs the launcher of the working directory from `currentDir`, as the script would.
    int launch(const QStringList& args, const QString& currentDir) const {
        test::TestProcess launcher;
        launcher.setWorkingDirectory(currentDir);
        // The program is named by its full path, so currentDir can be another folder than the
        // launcher's own.
        launcher.start(workDir() + QLatin1String(tools::kLauncher), args);
        launcher.finishWithin(30000);
        return launcher.result();
    }

    QTemporaryDir m_config, m_work, m_elsewhere;
    QByteArray m_previousConfig;
};

TEST_F(LauncherTest, RecordsTheStepAsThreeStringsUnderANewSettingsKey) {
    ASSERT_FALSE(store().keyExists(kKey));
    EXPECT_EQ(launch({"40", "1", "Encoding PASS 1"}, workDir()), 0);
    EXPECT_EQ(stored(tools::kStateValue), "40");
    EXPECT_EQ(stored(tools::kStepValue), "1");
    EXPECT_EQ(stored(tools::kStepLabelValue), "Encoding PASS 1");
    // The state was given as 40 but is kept as the text "40", so asking for an integer must yield
    // nothing.
    EXPECT_FALSE(store().readInteger(kKey, QLatin1String(tools::kStateValue)));

    EXPECT_EQ(launch({"92", "1", "AVI container creation"}, workDir()), 0);
    EXPECT_EQ(stored(tools::kStateValue), "92");
    EXPECT_EQ(stored(tools::kStepLabelValue), "AVI container creation");
}

// Returns a pointer into the caller's vector, valid only as long as that vector is, or null when
// no value has the name.
const ValueStore::Value* named(const std::vector<ValueStore::Value>& values, const char* name) {
    for (const ValueStore::Value& value : values)
        if (value.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

TEST_F(LauncherTest, APollNeverSeesAStepHalfWritten) {
    // Two scripts record steps as fast as they can, as the step lines of two runs would; the
    // three values of each step all carry its number.
    const QString steps = QStringLiteral(
        "i=$1; while [ $i -lt $2 ]; do \"$0\" $i $i \"Encoding PASS $i\"; i=$((i+1)); done");
    std::vector<std::unique_ptr<test::TestProcess>> writers;
    // After -c and the script, sh takes the launcher's path as $0 and the two bounds as $1 and $2.
    // The loops record 100 to 179 and 1000 to 1079, ranges that do not overlap, so a mix of two
    // steps cannot look like a whole one.
    for (const auto& [from, to] : {std::pair{100, 180}, std::pair{1000, 1080}}) {
        writers.push_back(std::make_unique<test::TestProcess>());
        writers.back()->setProcessChannelMode(QProcess::ForwardedChannels);
        writers.back()->start("/bin/sh", {"-c", steps, workDir() + QLatin1String(tools::kLauncher),
                                          QString::number(from), QString::number(to)});
    }
    // No event loop runs here, so state() alone would go on saying Running; waitForFinished(0)
    // lets QProcess notice the end without waiting.
    const auto running = [&] {
        return std::any_of(writers.begin(), writers.end(), [](const auto& writer) {
            return writer->state() != QProcess::NotRunning && !writer->waitForFinished(0);
        });
    };

    QSet<QString> statesSeen;
    const QDeadlineTimer deadline(120000);
    while (running() && !deadline.hasExpired()) {
        // All values are taken in one call. Three separate reads could fall on either side of a
        // write and report a mix that was never in the store.
        const std::vector<ValueStore::Value> values = store().values(kKey);
        const ValueStore::Value* state = named(values, tools::kStateValue);
        const ValueStore::Value* step = named(values, tools::kStepValue);
        const ValueStore::Value* label = named(values, tools::kStepLabelValue);
        // Before the first launcher has written, all three are missing, which is allowed; one
        // without the others is not.
        ASSERT_EQ(state == nullptr, step == nullptr);
        ASSERT_EQ(state == nullptr, label == nullptr);
        if (state) {
            ASSERT_EQ(step->text, state->text) << "a new state with the previous step";
            ASSERT_EQ(label->text, "Encoding PASS " + state->text);
            statesSeen.insert(state->text);
        }
        QThread::usleep(300);
    }
    ASSERT_FALSE(running()) << "the launchers still ran after two minutes";
    for (const auto& writer : writers)
        EXPECT_EQ(writer->result(), 0);
    // Of 160 steps more than 20 different ones must have been seen, or the checks in the loop
    // would have proved little.
    EXPECT_GT(statesSeen.size(), 20) << "the poll saw too few steps to tell";
    // Each loop stops short of its upper bound, so the last write is 179 or 1079, depending on
    // which writer finished later.
    const QString last = stored(tools::kStateValue);
    EXPECT_TRUE(last == "179" || last == "1079") << last.toStdString();
}

// One output path with the files around it. Whatever is in present but not in deleted must
// survive.
struct FinalStepCase {
    const char* output;  // under the test's root folder
    QStringList present; // files made beside the output, also under the root
    QStringList deleted; // those the final step must delete
};

// GoogleTest calls this to describe a case, which then shows as its output path and not as raw
// bytes.
void PrintTo(const FinalStepCase& c, std::ostream* out) {
    *out << c.output;
}

class FinalStepTest : public LauncherTest, public ::testing::WithParamInterface<FinalStepCase> {};

TEST_P(FinalStepTest, DeletesTheOutputsLeftoversAndTheStepFilesOnly) {
    const FinalStepCase& c = GetParam();
    QTemporaryDir root;
    for (const QString& file : c.present)
        writeFile(root.filePath(file));
    // Numbers 1 and 9 of the Script_vts files go while 10 stays: a pattern open to more than one
    // digit would fail here.
    const QStringList stepFiles = {"temppos.txt", "divx2pass.log", "Script_vts_1.vcf",
                                   "Script_vts_9.vcf"};
    const QStringList keptInWorkDir = {"Script_vts_10.vcf", "pocketTaches.txt", "Debug.txt",
                                       "1.txt", "temp.sh"};
    for (const QString& file : stepFiles + keptInWorkDir)
        writeFile(workDir() + file);
    storeWorkDir(workDir());

    const QString output = root.filePath(QLatin1String(c.output));
    // Started from elsewhere, so the step files can only be found through the stored working
    // directory.
    EXPECT_EQ(launch({"100", "5", output}, elsewhere()), 0);

    EXPECT_EQ(stored(tools::kStepValue), "5");
    EXPECT_EQ(stored(tools::kStepLabelValue), output);
    for (const QString& file : c.present)
        EXPECT_EQ(QFile::exists(root.filePath(file)), !c.deleted.contains(file))
            << file.toStdString();
    // The launcher's own copy lives in the working directory and so belongs in the list.
    QStringList expected = keptInWorkDir + QStringList{QLatin1String(tools::kLauncher)};
    expected.sort();
    EXPECT_EQ(filesUnder(workDir()), expected);
}

// The leftovers' names come from replacing the output's last extension: Films/out.avi gives
// out.coup and out.chap, but not out.avi.chap. The extension matches in either case while the stem
// keeps its own, so OUT.AVI takes OUT.chap and leaves out.chap; this needs a file system that
// tells case apart.
INSTANTIATE_TEST_SUITE_P(
    Outputs, FinalStepTest,
    ::testing::Values(
        FinalStepCase{"Films/out.avi",
                      {"Films/out.avi", "Films/out.coup", "Films/out.chap", "Films/other.chap",
                       "Films/out.txt", "Films/out.avi.chap"},
                      {"Films/out.coup", "Films/out.chap"}},
        // Only the file name's extension is replaced; folders named like files are left alone.
        FinalStepCase{"Films.avi/out.avi",
                      {"Films.avi/out.avi", "Films.avi/out.chap", "Films.avi/out.coup",
                       "Films.chap/out.chap", "Films.coup/out.coup", "Films.avi/out.avi.chap"},
                      {"Films.avi/out.chap", "Films.avi/out.coup"}},
        FinalStepCase{"x.ogm.d/a.ogm",
                      {"x.ogm.d/a.ogm", "x.ogm.d/a.chap", "x.ogm.d/a.coup", "x.chap.d/a.chap"},
                      {"x.ogm.d/a.chap", "x.ogm.d/a.coup"}},
        FinalStepCase{"Films/OUT.AVI",
                      {"Films/OUT.AVI", "Films/OUT.coup", "Films/OUT.chap", "Films/out.chap"},
                      {"Films/OUT.coup", "Films/OUT.chap"}},
        FinalStepCase{"Films/film.avi.ogm",
                      {"Films/film.avi.ogm", "Films/film.avi.coup", "Films/film.avi.chap",
                       "Films/film.coup.ogm", "Films/film.chap.ogm"},
                      {"Films/film.avi.coup", "Films/film.avi.chap"}},
        // Nothing to replace: the output itself must survive its own final step.
        FinalStepCase{"x/out.mkv", {"x/out.mkv", "x/out.chap", "x/out.coup"}, {}},
        FinalStepCase{"x.avi/out", {"x.avi/out", "x.chap/out", "x.coup/out"}, {}},
        FinalStepCase{"x/out", {"x/out"}, {}}));

TEST_F(LauncherTest, RelativePathsAreTakenFromTheStoredWorkingDirectory) {
    // Stored without its trailing separator: the launcher adds it.
    storeWorkDir(m_work.path());
    // Both folders get the same four files, so a deletion in the current directory instead of the
    // stored one would show in the second list.
    for (const QString& folder : {workDir(), elsewhere()})
        for (const char* file : {"gone.avi", "rel.chap", "rel.coup", "divx2pass.log"})
            writeFile(folder + QLatin1String(file));

    EXPECT_EQ(launch({"VDub", "gone.avi"}, elsewhere()), 0);
    EXPECT_EQ(launch({"100", "5", "rel.avi"}, elsewhere()), 0);

    EXPECT_EQ(filesUnder(workDir()), QStringList{"LauMin.exe"});
    EXPECT_EQ(filesUnder(elsewhere()),
              QStringList({"divx2pass.log", "gone.avi", "rel.chap", "rel.coup"}));
}

// The launcher's copy is in the other folder, so after both calls only the unrelated file may be
// left here. That out.avi has no leftovers to delete is no failure.
TEST_F(LauncherTest, WithoutAStoredWorkingDirectoryTheCurrentOneIsUsed) {
    for (const char* file : {"gone.avi", "divx2pass.log", "kept.txt"})
        writeFile(elsewhere() + QLatin1String(file));
    EXPECT_EQ(launch({"VDub", "gone.avi"}, elsewhere()), 0);
    EXPECT_EQ(launch({"100", "5", "out.avi"}, elsewhere()), 0);
    EXPECT_EQ(filesUnder(elsewhere()), QStringList{"kept.txt"});
}

TEST_F(LauncherTest, DeletingAMissingFileChangesNothing) {
    storeWorkDir(workDir());
    writeFile(workDir() + "kept.avi");
    const QStringList before = filesUnder(workDir());
    EXPECT_EQ(launch({"VDub", workDir() + "missing.avi"}, elsewhere()), 0);
    EXPECT_EQ(launch({"VDub", "missing.avi"}, elsewhere()), 0);
    // The sync correction's call names no file at all.
    EXPECT_EQ(launch({"VDub"}, workDir()), 0);
    EXPECT_EQ(filesUnder(workDir()), before);
    // Only the numbered steps are recorded; a VDub call leaves the progress values untouched.
    EXPECT_FALSE(store().valueExists(kKey, QLatin1String(tools::kStateValue)));
}

TEST_F(LauncherTest, TheEncodedFileGoesOnlyOnceItsContainerCopyIsWritten) {
    storeWorkDir(workDir());
    // A null copyBytes means no file is made, while QByteArray("") makes an empty one. The encoded
    // file has 7 bytes: "RIFF+encoded" with 12 counts as written, "RIFF" with 4 as cut short.
    const struct {
        const char* name;
        const char* copy;     // the container step's file, relative to the films folder
        QByteArray copyBytes; // written when not null
        bool encodedRemains;
        bool copyRemains; // a copy cut short is no film
    } cases[] = {
        {"copy written", "out_.avi", "RIFF+encoded", false, true},
        {"copy missing", "out_.avi", QByteArray(), true, false},
        {"copy empty", "out_.avi", QByteArray(""), true, false},
        {"copy cut short", "out_.avi", QByteArray("RIFF"), true, false},
        {"copy is the encoded file", "out.avi", QByteArray(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir films;
        const QString encoded = films.filePath("out.avi"), copy = films.filePath(c.copy);
        writeFile(encoded, "encoded");
        if (!c.copyBytes.isNull() && copy != encoded)
            writeFile(copy, c.copyBytes);
        // Started directly and not through launch(), since the error output is needed as well; all
        // paths are absolute, so the current directory does not matter.
        QProcess launcher;
        launcher.start(workDir() + QLatin1String(tools::kLauncher), {"VDub", encoded, copy});
        ASSERT_TRUE(launcher.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(launcher.readAllStandardError());
        EXPECT_EQ(QFile::exists(encoded), c.encodedRemains);
        EXPECT_EQ(QFile::exists(copy), c.copyRemains);
        // Keeping the encoded file is reported as exit code 1, deleting it as 0.
        EXPECT_EQ(launcher.exitCode(), c.encodedRemains ? 1 : 0);
        // Whatever is kept is said, for the end report.
        EXPECT_EQ(said.contains("is kept"), c.encodedRemains) << said.toStdString();
    }
}

TEST_F(LauncherTest, RunsTheScriptAtIdlePriorityEveryLineAndWaitsForIt) {
    storeWorkDir(workDir());
    ASSERT_TRUE(QFile::copy(kShellBinary, workDir() + QLatin1String(tools::kScriptShell)));
    // The second and third lines fail on purpose, and the later ones must run all the same. The
    // one-second sleep keeps the shell alive while its priority and parents are looked up.
    writeFile(workDir() + "temp.sh", "echo one > a.txt\r\n"
                                     "false\r\n"
                                     "./missing.exe >> 1.txt 2>> 2.txt\r\n"
                                     "echo $$ > shell.pid\r\n"
                                     "sleep 1\r\n"
                                     "echo done > end.txt\r\n");

    test::TestProcess launcher;
    launcher.setWorkingDirectory(elsewhere());
    launcher.start(workDir() + QLatin1String(tools::kLauncher), {"-e", "100", "/films"});
    ASSERT_TRUE(launcher.waitForStarted());
    // Waits for the closing newline and not just for the file, so that a half-written process
    // number is never read.
    ASSERT_TRUE(test::waitUntil([&] { return readFile(workDir() + "shell.pid").endsWith('\n'); }));

    // The script's sh and the shell program above it both run at nice 19.
    const pid_t sh = readFile(workDir() + "shell.pid").trimmed().toInt();
    const auto shStat = test::processStat(sh);
    ASSERT_TRUE(shStat);
    EXPECT_EQ(shStat->nice, 19);
    // Going up from the script's sh, the parent must be mencodersh.exe and its parent the
    // launcher.
    const auto shellStat = test::processStat(shStat->parent);
    ASSERT_TRUE(shellStat);
    EXPECT_EQ(shellStat->name, "mencodersh.exe");
    EXPECT_EQ(shellStat->nice, 19);
    EXPECT_EQ(shellStat->parent, pid_t(launcher.processId()));
    EXPECT_EQ(launcher.state(), QProcess::Running);

    ASSERT_TRUE(launcher.finishWithin(30000));
    EXPECT_EQ(launcher.result(), 0);
    // The launcher ended only after the script's last line.
    EXPECT_EQ(readFile(workDir() + "end.txt"), "done\n");
    // The exact name and content also show that the script's CR LF line ends did not leak into the
    // file name or the text.
    EXPECT_EQ(readFile(workDir() + "a.txt"), "one\n");
    // The complaint about the missing program went where that line's own redirection sends it.
    EXPECT_TRUE(readFile(workDir() + "2.txt").contains("missing.exe"));
}

// With no shell beside the launcher the call must fail with a nonzero code, and no line of the
// script may have run.
TEST_F(LauncherTest, EndsAtOnceWhenTheShellIsMissing) {
    storeWorkDir(workDir());
    writeFile(workDir() + "temp.sh", "echo one > a.txt\r\n");
    EXPECT_NE(launch({"-e", "100", "/films"}, elsewhere()), 0);
    EXPECT_FALSE(QFile::exists(workDir() + "a.txt"));
}

} // namespace
