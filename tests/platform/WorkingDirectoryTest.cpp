// The working directory: where it is, what is written into it and what is removed from it.

#include "platform/WorkingDirectory.h"
#include "platform/EmbeddedFiles.h"
#include "platform/ExecuteWait.h"
#include "platform/InstanceLock.h"
#include "platform/ValueStore.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestFiles.h"
#include "vocabulary/FolderEntries.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace vireo;
using vireo::test::readFile;
using vireo::test::writeFile;

namespace {

// Built from the shared constants, so the tests follow a change of the key or of the value name.
const QString kKey = QLatin1String(tools::kSettingsKey);
const QString kTempRep = QLatin1String(tools::kWorkDirValue);

// Lists hidden entries too, so a stray dot file would fail a comparison. The order is by character
// code, with capitals before small letters, and the expected lists are written in that order.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Keeps an environment variable for one test.
class ScopedEnv {
  public:
    // The old state is read in the initializers, before the body overwrites the variable.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

  private:
    // The literal is not copied, so it has to outlive the object.
    const char* m_name;
    // Tells an unset variable from an empty one, which m_old alone cannot.
    bool m_had;
    QByteArray m_old;
};

// Points the cache folder at a temporary directory, so that the private working folder is made
// there and not in the user's real cache. The store lives in a second directory, which keeps its
// files out of the folder under test.
class TmpRepTest : public ::testing::Test {
  protected:
    TmpRepTest() : m_cache("XDG_CACHE_HOME", m_cacheDir.path().toLocal8Bit()) {}

    QString privateFolder() const { return m_cacheDir.path() + QStringLiteral("/Vireo/"); }
    // Empty as long as nothing has been stored, which is different from a stored empty text.
    std::optional<QString> stored() const { return m_store.readString(kKey, kTempRep); }

    // Declared ahead of m_cache and m_store because both are initialized from the paths of these
    // directories.
    QTemporaryDir m_cacheDir, m_configDir;
    ScopedEnv m_cache;
    ValueStore m_store{m_configDir.filePath(QStringLiteral("store.txt"))};
};

// With nothing stored, TmpRep chooses the private folder, creates it and records it in the store.
TEST_F(TmpRepTest, TheDefaultIsAPrivateFolderThatIsStored) {
    EXPECT_EQ(privateTempFolder(), privateFolder());
    EXPECT_EQ(TmpRep(m_store), privateFolder());
    EXPECT_EQ(stored(), privateFolder());
    const QFileInfo folder(privateFolder());
    EXPECT_TRUE(folder.isDir());
    // The mask covers the owner, group and other digits but leaves out 0x0700, the bits Qt reports
    // for the current user. Those would otherwise appear beside the owner's and spoil the
    // comparison.
    const QFile::Permissions ownerAndOthers(0x7077);
    EXPECT_EQ(folder.permissions() & ownerAndOthers,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An empty value and the common temporary folders count as no choice at all, whatever their case
// or trailing separator. The stored value is rewritten too, not just the one returned.
TEST_F(TmpRepTest, SharedTemporaryFoldersAreReplacedByThePrivateOne) {
    for (const char* shared : {"", "/tmp", "/tmp/", "/TMP", "c:\\temp", "C:\\TEMP\\"}) {
        m_store.writeString(kKey, kTempRep, QLatin1String(shared));
        EXPECT_EQ(TmpRep(m_store), privateFolder()) << shared;
        EXPECT_EQ(stored(), privateFolder()) << shared;
    }
}

TEST_F(TmpRepTest, AStoredFolderOthersCanWriteIsReplacedByThePrivateOne) {
    const QTemporaryDir stored;
    const QByteArray path = QFile::encodeName(stored.path());
    // The sticky bit of 01777 does not help, and group write alone is enough to refuse a folder,
    // even where the group may not list it, as with 0730.
    for (const mode_t mode : {0777, 01777, 0770, 0730}) {
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        m_store.writeString(kKey, kTempRep, stored.path() + u'/');
        EXPECT_EQ(TmpRep(m_store), privateFolder()) << std::oct << mode;
        // The local directory hides the fixture's method of the same name, hence this->.
        EXPECT_EQ(this->stored(), privateFolder());
    }
    // The user's own folder, that others may only read, is kept.
    ASSERT_EQ(::chmod(path.constData(), 0755), 0);
    m_store.writeString(kKey, kTempRep, stored.path() + u'/');
    EXPECT_EQ(TmpRep(m_store), stored.path() + u'/');
}

// A folder below /tmp is not /tmp itself and stays in use, as does a Temp folder on another drive.
TEST_F(TmpRepTest, AStoredFolderIsUsedWithATrailingSeparatorAndNotRewritten) {
    for (const QString& folder : {QStringLiteral("/srv/vireo work"), QStringLiteral("/tmp/vireo/"),
                                  QStringLiteral("D:\\Temp")}) {
        m_store.writeString(kKey, kTempRep, folder);
        // Only a forward slash counts as the ending, so D:\Temp is returned as D:\Temp/.
        const QString expected = folder.endsWith(u'/') ? folder : folder + u'/';
        EXPECT_EQ(TmpRep(m_store), expected);
        // The slash is added to the returned path alone; the store keeps the text as it was
        // entered.
        EXPECT_EQ(stored(), folder);
    }
    // The private folder is made on demand, so a usable stored folder leaves no empty one behind.
    EXPECT_FALSE(QFileInfo::exists(privateFolder()));
}

// A source folder holding resources by name, and a working directory to fill.
class ExtractionTest : public ::testing::Test {
  protected:
    // Each resource holds "new " and its own name, so the content of an extracted file tells which
    // resource it came from.
    void SetUp() override {
        for (const char* tool : {"LauMin_exe", "mplayenc", "cat_exe", "mencodersh_exe"})
            addResource(tool, QByteArray("new ") + tool);
        addResource("fr", "new fr");
        addResource("changelog", "new changelog");
    }
    void addResource(const char* name, const QByteArray& bytes) {
        writeFile(m_source.filePath(QLatin1String(name)), bytes);
    }
    QString work(const char* name = "") const { return m_work.filePath(QLatin1String(name)); }
    QString workDir() const { return m_work.path() + u'/'; }

    QTemporaryDir m_source, m_work;
    // Made while the source folder is still empty, since SetUp fills it only later. The tests
    // therefore depend on resources being looked up when they are used.
    EmbeddedFiles m_files = filesInFolder(m_source.path());
};

// Starts from a folder with older files. The edited language file must survive, while the
// changelog and the tools are replaced, and the tool found under another case must not remain
// beside the new one.
TEST_F(ExtractionTest, LanguageFilesAreKeptAndEverythingElseReplaced) {
    writeFile(work("fr.ini"), "edited fr");
    writeFile(work("Changelog.txt"), "edited changelog");
    writeFile(work("LauMin.exe"), "old launcher");
    writeFile(work("CAT.EXE"), "old cat, other case");

    const ExtractionResult result = extraireFichiers(workDir(), m_files);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    EXPECT_EQ(readFile(work("fr.ini")), "edited fr");
    EXPECT_EQ(readFile(work("Changelog.txt")), "new changelog");
    EXPECT_EQ(readFile(work("LauMin.exe")), "new LauMin_exe");
    EXPECT_EQ(readFile(work("cat.exe")), "new cat_exe");
    // One resource serves two tools: mencoder.exe and mplayer.exe both receive the bytes of
    // mplayenc.
    EXPECT_EQ(readFile(work("mencoder.exe")), "new mplayenc");
    EXPECT_EQ(readFile(work("mplayer.exe")), "new mplayenc");
    EXPECT_EQ(readFile(work("mencodersh.exe")), "new mencodersh_exe");
    // Resources the source does not hold are skipped; the Windows libraries are never written.
    EXPECT_EQ(entries(workDir()), QStringList({"Changelog.txt", "LauMin.exe", "cat.exe", "fr.ini",
                                               "mencoder.exe", "mencodersh.exe", "mplayer.exe"}));
    for (const char* tool :
         {"LauMin.exe", "cat.exe", "mencoder.exe", "mplayer.exe", "mencodersh.exe"})
        EXPECT_TRUE(QFileInfo(work(tool)).isExecutable()) << tool;
    EXPECT_TRUE(extractionSucceeded(workDir(), m_files));
}

TEST_F(ExtractionTest, AMissingLanguageFileIsWrittenOnce) {
    ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
    EXPECT_EQ(readFile(work("fr.ini")), "new fr");
    writeFile(work("fr.ini"), "edited fr");
    ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
    EXPECT_EQ(readFile(work("fr.ini")), "edited fr");
}

// A file written anew has the time of its writing.
const QDateTime kLongAgo(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);

// Gives a file an old, known time, so that a later rewrite becomes visible as a newer one. Opening
// for reading and writing keeps the content, and Qt sets the time only on an open file.
void dateLongAgo(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path) {
    return QFileInfo(path).lastModified().toUTC();
}

// Each case spoils cat.exe in one way and extracts again. The tool must be as new afterwards,
// while two files that were already right keep their old time. The cases share one folder, so each
// starts from what the extraction before it has repaired.
TEST_F(ExtractionTest, AFileAlreadyAsItWouldBeWrittenIsLeftAndAnyOtherReplaced) {
    ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
    const QString other = m_source.filePath(QStringLiteral("elsewhere"));
    writeFile(other, "new cat_exe");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The first case keeps the length of the content, so comparing sizes would not notice it. The
    // permission cases keep the bytes and change just the mode.
    const Case cases[] = {
        {"other bytes", [&] { writeFile(work("cat.exe"), "new cat_exf"); }},
        {"shorter", [&] { writeFile(work("cat.exe"), "new cat"); }},
        {"no run bit",
         [&] { QFile::setPermissions(work("cat.exe"), QFile::ReadOwner | QFile::WriteOwner); }},
        {"others may write",
         [&] {
             QFile::setPermissions(work("cat.exe"), QFile::permissions(work("cat.exe")) |
                                                        QFile::WriteOther);
         }},
        {"a link to the same bytes",
         [&] {
             // The target has the right bytes, so reading through the link would find no
             // difference. The link still has to give way to a real file.
             QFile::remove(work("cat.exe"));
             QFile::link(other, work("cat.exe"));
         }},
        {"a twin in another case",
         [&] {
             QFile::copy(work("cat.exe"), work("CAT.EXE"));
             QFile::setPermissions(work("CAT.EXE"), QFile::permissions(work("cat.exe")));
         }},
        {"only the twin",
         [&] {
             // The right file under the wrong case: it has to end up as cat.exe, with no second
             // spelling left.
             QFile::rename(work("cat.exe"), work("Cat.exe"));
         }},
        {"an empty folder in its place",
         [&] {
             // An empty folder holds nothing that could be lost and is replaced; the next test
             // covers one that does hold something.
             QFile::remove(work("cat.exe"));
             QDir().mkdir(work("cat.exe"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Dated again in each round, so that a rewrite in any of them is seen.
        dateLongAgo(work("LauMin.exe"));
        dateLongAgo(work("Changelog.txt"));
        ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
        EXPECT_EQ(readFile(work("cat.exe")), "new cat_exe");
        struct stat info {};
        // lstat looks at the entry itself, where stat would follow a link and report on its
        // target.
        ASSERT_EQ(::lstat(QFile::encodeName(work("cat.exe")).constData(), &info), 0);
        // The wide mask also takes in the set-id and sticky bits, so nothing beyond 0700 may be
        // set.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_FALSE(QFileInfo(work("cat.exe")).isSymLink());
        EXPECT_EQ(entriesNamed(workDir(), QStringLiteral("cat.exe")), QStringList{"cat.exe"});
        EXPECT_EQ(modified(work("LauMin.exe")), kLongAgo);
        EXPECT_EQ(modified(work("Changelog.txt")), kLongAgo);
    }
    // Replacing the link must not have written through it into the file it pointed to.
    EXPECT_EQ(readFile(other), "new cat_exe");
}

// What a folder in a tool's place holds is not Vireo's to delete: the extraction stops and names
// it rather than let the run start nothing.
TEST_F(ExtractionTest, AFolderThatHoldsSomethingInAToolsPlaceStopsTheExtraction) {
    // Makes mencoder.exe itself a folder with something in it.
    ASSERT_TRUE(QDir().mkpath(work("mencoder.exe/kept")));
    const ExtractionResult result = extraireFichiers(workDir(), m_files);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(work("mencoder.exe") + " is in the way"))
        << result.error.toStdString();
    EXPECT_TRUE(QFileInfo(work("mencoder.exe/kept")).isDir());
}

// A resource that a tool needs but the source lacks is an error, unlike the optional ones that are
// skipped. The message names the resource and the extraction does not go on to mencodersh.exe.
TEST_F(ExtractionTest, AMissingToolStopsTheExtractionAndIsNamed) {
    QFile::remove(m_source.filePath(QStringLiteral("cat_exe")));
    const ExtractionResult result = extraireFichiers(workDir(), m_files);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QLatin1String("cat_exe")));
    EXPECT_FALSE(QFileInfo::exists(work("mencodersh.exe")));
    // The check must not pass merely because the resource to compare with is gone as well.
    EXPECT_FALSE(extractionSucceeded(workDir(), filesInFolder(m_source.path())));
}

TEST_F(ExtractionTest, AFolderThatCannotBeWrittenFailsVerification) {
    const QString nowhere = work("no/such/folder/");
    const ExtractionResult result = extraireFichiers(nowhere, m_files);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(nowhere)) << result.error.toStdString();
    EXPECT_FALSE(extractionSucceeded(nowhere, m_files));
    // Nothing may have been written to the parent instead, so that folder fails the check too.
    EXPECT_FALSE(extractionSucceeded(workDir(), m_files));
}

TEST_F(ExtractionTest, ClearingRemovesTheSetAndGeneratedFilesButKeepsTheUsersOnes) {
    // Held during the clearing. If the lock file were deleted, a second instance could create and
    // lock a new one while this one still runs.
    const InstanceLock running(workDir());
    ASSERT_TRUE(running.acquired()) << running.error().toStdString();
    ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
    for (const char* generated : {"1.txt", "2.txt", "temp.sh", "Temp.txt", "divx2pass.log",
                                  "Log.txt", "PDA_gauche.bmp", "test.avi", "mplayer/config"})
        writeFile(work(generated), "x");
    // Close to the generated names but not equal to them: test.ini beside test.avi, Debug.txt
    // beside Log.txt. Already in sorted order, so the listing can be compared directly, with
    // vireo.lock at its end.
    const QStringList kept = {"Debug.txt", "film.avi", "pocketTaches.txt", "test.ini"};
    for (const QString& file : kept)
        writeFile(m_work.filePath(file), "x");

    effacerFichiers(workDir());
    NettoyerJPG(workDir());
    EXPECT_EQ(entries(workDir()), kept + QStringList{"vireo.lock"});
    // The held lock still keeps a second Vireo out of the folder, under any name of it.
    const QString link = m_source.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(m_work.path(), link));
    // With a slash, without one and through a symbolic link: all three lead to the same folder and
    // must meet the same lock.
    for (const QString& folder : {workDir(), m_work.path(), link}) {
        const InstanceLock second(folder);
        EXPECT_FALSE(second.acquired()) << folder.toStdString();
        EXPECT_TRUE(second.heldByAnother()) << folder.toStdString();
    }
}

// After a change the new folder holds the full set and the store names it. The old folder loses
// the extracted files but keeps what the user may still want, here Debug.txt.
TEST_F(ExtractionTest, ChangingTheFolderMovesTheSet) {
    ValueStore store(m_source.filePath(QStringLiteral("store/store.txt")));
    ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
    writeFile(work("Debug.txt"), "log");
    QTemporaryDir picked;

    WorkingDirectoryChange change =
        changeWorkingDirectory(store, workDir(), picked.path(), m_files);
    EXPECT_EQ(change.tempRep, picked.path() + u'/');
    EXPECT_TRUE(change.extraction.ok);
    EXPECT_EQ(store.readString(kKey, kTempRep), picked.path() + u'/');
    EXPECT_EQ(entries(workDir()), QStringList{"Debug.txt"});
    EXPECT_TRUE(extractionSucceeded(change.tempRep, m_files));

    // Picking the folder already in use gives an empty tempRep, which means no change. Its files
    // must stay, although the two paths differ in the trailing slash.
    change = changeWorkingDirectory(store, change.tempRep, picked.path(), m_files);
    EXPECT_TRUE(change.tempRep.isEmpty());
    EXPECT_TRUE(extractionSucceeded(picked.path(), m_files));
}

// A refusal must leave no trace: the store stays empty, the old set stays complete and the picked
// folder gets no file.
TEST_F(ExtractionTest, AFolderOthersCanChangeIsRefusedAndNothingMoves) {
    ValueStore store(m_source.filePath(QStringLiteral("store/store.txt")));
    ASSERT_TRUE(extraireFichiers(workDir(), m_files).ok);
    const QStringList before = entries(workDir());
    QTemporaryDir picked;
    // One bit at a time, because setPermissions replaces the whole mode. This shows that either
    // bit alone is enough for a refusal.
    for (const auto mode : {QFile::WriteOther, QFile::WriteGroup}) {
        ASSERT_TRUE(QFile::setPermissions(picked.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | mode));
        const WorkingDirectoryChange change =
            changeWorkingDirectory(store, workDir(), picked.path(), m_files);
        EXPECT_TRUE(change.tempRep.isEmpty());
        EXPECT_FALSE(change.extraction.ok);
        EXPECT_TRUE(change.extraction.error.contains("other users can change files there"))
            << change.extraction.error.toStdString();
        EXPECT_FALSE(store.readString(kKey, kTempRep).has_value());
        EXPECT_EQ(entries(workDir()), before);
        EXPECT_TRUE(entries(picked.path()).isEmpty());
    }
    EXPECT_FALSE(changeWorkingDirectory(store, workDir(), QStringLiteral("/tmp"), m_files)
                     .extraction.ok);
}

TEST_F(ExtractionTest, RecoveryUsesATempFolderInsideThePickedOne) {
    ValueStore store(m_source.filePath(QStringLiteral("store/store.txt")));
    // The set goes into a Temp folder below the picked one, not beside the user's files, and the
    // store records that deeper path.
    const WorkingDirectoryChange change = recoverWorkingDirectory(store, m_work.path(), m_files);
    EXPECT_EQ(change.tempRep, workDir() + QStringLiteral("Temp/"));
    EXPECT_EQ(store.readString(kKey, kTempRep), change.tempRep);
    EXPECT_TRUE(change.extraction.ok);
    EXPECT_TRUE(extractionSucceeded(change.tempRep, m_files));
}

// 00000001.jpg and 00000abc.JPG go, so the extension matches in any case and the end of the name
// need not be digits. A leading 1, a shorter name or another extension saves a file.
TEST(NettoyerJPG, RemovesOnlyThePlayersFrames) {
    QTemporaryDir dir;
    for (const char* name :
         {"00000001.jpg", "00000abc.JPG", "10000001.jpg", "00000001.png", "0000x.jpg"})
        writeFile(dir.filePath(QLatin1String(name)), "x");
    NettoyerJPG(dir.path());
    EXPECT_EQ(entries(dir.path()), QStringList({"00000001.png", "0000x.jpg", "10000001.jpg"}));
}

TEST(ExecuteWait, RunsAProgramOfTheWorkingDirectoryThereAndWaitsForIt) {
    QTemporaryDir dir;
    // The pause makes an early return visible, because the files read below would not exist yet.
    // The relative output names and pwd show the folder the tool runs in, and arg.txt shows the
    // argument as it arrived.
    writeFile(dir.filePath(QStringLiteral("tool.exe")),
              "#!/bin/sh\nsleep 0.3\npwd > where.txt\necho \"$1\" > arg.txt\nexit 7\n");
    QFile::setPermissions(dir.filePath(QStringLiteral("tool.exe")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The argument holds spaces and quotes and must reach the tool as one piece. The result is the
    // tool's own exit code, 7.
    EXPECT_EQ(ExecuteWait(QStringLiteral("tool.exe"), {QStringLiteral("a \"b\" c")}, dir.path()),
              7);
    // The temporary folder may be reached through a link, so the path is resolved before it is
    // compared with the output of pwd.
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("where.txt"))).trimmed(),
              QDir(dir.path()).canonicalPath().toUtf8());
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("arg.txt"))), "a \"b\" c\n");
    // A program that cannot be started gives -1.
    EXPECT_EQ(ExecuteWait(QStringLiteral("missing.exe"), {}, dir.path()), -1);
}

} // namespace
