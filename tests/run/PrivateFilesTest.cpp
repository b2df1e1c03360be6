// What Vireo writes belongs to its user alone: the working directory (where the programs it runs
// lie) and the value store cannot be read into or written by anybody else, whatever the umask,
// and a working directory that another user can write to is never used, so nobody else can
// put a program there for Vireo to run.

#include "tests/run/RunFixture.h"

#include <QDirIterator>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace vireo;
using namespace vireo::test;

namespace {

class PrivateFiles : public RunFixture {
  protected:
    // Runs vireo-cli under the given umask, as a shell whose user set it would.
    ProgramResult cliWithUmask(const char* mask, const QStringList& args) {
        QStringList shellArgs{"-c", QStringLiteral("umask %1; exec \"$0\" \"$@\"").arg(mask),
                              VIREO_BUILD_DIR "/cli/vireo-cli"};
        return runProgram("/bin/sh", shellArgs + args, m_env, 120000);
    }

    static mode_t modeOf(const QString& path) {
        struct stat s {};
        return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode : 0;
    }

    // Every file and folder under root that a group or other users could write.
    static QStringList writableByOthers(const QString& root) {
        QStringList found;
        if (modeOf(root) & (S_IWGRP | S_IWOTH))
            found << root;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const mode_t mode = modeOf(path);
            if (!S_ISLNK(mode) && (mode & (S_IWGRP | S_IWOTH)))
                found << QStringLiteral("%1 %2").arg(path).arg(mode & 07777, 0, 8);
        }
        return found;
    }

    QString storeFile() const { return m_home.filePath("XDG_CONFIG_HOME") + "/Vireo/values.reg"; }
};

std::string shown(const ProgramResult& r) {
    return (r.out + r.err).toStdString();
}

} // namespace

TEST_F(PrivateFiles, AnOpenUmaskLeavesNothingWritableByOthers) {
    const QString outputs = out("outputs");
    QDir().mkpath(outputs);
    ::chmod(QFile::encodeName(outputs).constData(), 0755);
    const ProgramResult added =
        cliWithUmask("000", {"add", clip("clip.avi"), "--device", "PDA", "-o",
                             outputs + "/listed.avi", "--list", outputs + "/tasks.vireo"});
    ASSERT_EQ(added.exitCode, 0) << shown(added);
    const ProgramResult run =
        cliWithUmask("000", {"run", outputs + "/tasks.vireo", "--device", "Archos AV400 series"});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    const ProgramResult converted = cliWithUmask(
        "000", {"convert", clip("clip.avi"), "--device", "PDA", "-o", outputs + "/direct.avi"});
    ASSERT_EQ(converted.exitCode, 0) << shown(converted);

    EXPECT_EQ(modeOf(workDir()) & 07777, 0700u);
    EXPECT_EQ(modeOf(storeFile()) & 07777, 0600u);
    EXPECT_EQ(modeOf(QFileInfo(storeFile()).path()) & 07777, 0700u);
    for (const char* root : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        EXPECT_EQ(writableByOthers(m_home.filePath(root) + "/"), QStringList()) << root;
    // The user's own folder keeps its mode; what Vireo put in it is the user's alone to change.
    const QStringList written = writableByOthers(outputs);
    EXPECT_EQ(written, QStringList());
    EXPECT_TRUE(QFile::exists(outputs + "/listed_.avi"));
    EXPECT_TRUE(QFile::exists(outputs + "/direct.avi"));
}

TEST_F(PrivateFiles, AWorkingDirectoryOthersCanWriteIsNeverUsed) {
    const QString privateFolder = workDir();
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
    } cases[] = {
        {"a folder anyone can write", 0777, getuid()},
        {"a shared folder with the sticky bit", 01777, getuid()},
        {"a folder the group can write", 0770, getuid()},
        {"another user's folder", 0755, 65534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shared =
            out(QStringLiteral("shared-%1").arg(c.mode, 0, 8) + QString::number(c.owner));
        QDir().mkpath(shared);
        // What another user left there for Vireo to run.
        QFile planted(shared + "/mencoder.exe");
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/CANARY\"\n");
        planted.close();
        ::chmod(QFile::encodeName(planted.fileName()).constData(), 0755);
        ::chmod(QFile::encodeName(shared).constData(), c.mode);
        if (c.owner != getuid() &&
            (::chown(QFile::encodeName(shared).constData(), c.owner, c.owner) != 0 ||
             ::chown(QFile::encodeName(planted.fileName()).constData(), c.owner, c.owner) != 0)) {
            std::cout << "skipped: cannot give a folder to another user\n";
            continue;
        }
        ASSERT_EQ(
            vireoCli({"store", "set", "Software\\Razarora\\Vireo", "TempRep", shared + "/"}, m_env)
                .exitCode,
            0);
        const ProgramResult r = vireoCli(
            {"convert", clip("clip.avi"), "--device", "PDA", "-o", out("private.avi")}, m_env);
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        EXPECT_FALSE(QFile::exists(shared + "/CANARY"));
        EXPECT_FALSE(QFile::exists(shared + "/temp.sh"));
        EXPECT_FALSE(QFile::exists(shared + "/LauMin.exe"));
        EXPECT_FALSE(QFile::exists(shared + "/Log.txt"));
        EXPECT_TRUE(QFile::exists(privateFolder + "Log.txt"));
        EXPECT_EQ(modeOf(privateFolder) & 07777, 0700u);
        // The private folder is remembered in its place.
        const ProgramResult stored =
            vireoCli({"store", "get", "Software\\Razarora\\Vireo", "TempRep"}, m_env);
        EXPECT_EQ(stored.out.trimmed(), privateFolder) << shown(stored);
    }
}
