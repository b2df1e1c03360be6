// Outputs on a disk that is too small or fills up during the encode, and a working directory or
// list file on a disk mounted read-only. Real small file systems: tmpfs mounts of a few hundred
// kilobytes, which need root; without the right to mount, the tests skip and say so.

#include "tests/run/RunFixture.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

using namespace vireo;
using namespace vireo::test;

namespace {

// A tmpfs of the given size mounted on a folder for the life of the object.
class SmallDisk {
  public:
    SmallDisk(const QString& folder, int kilobytes) : m_folder(folder) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                    options.constData()) == 0)
            m_mounted = true;
        else
            m_why = QStringLiteral("cannot mount a tmpfs here (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    std::string why() const { return m_why.toStdString(); }

    bool makeReadOnly() const {
        return ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Fills the disk until only about the given number of kilobytes are free.
    bool fillLeaving(int kilobytes) const {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(m_folder).constData(), &s) != 0)
            return false;
        const qint64 free = qint64(s.f_bavail) * qint64(s.f_frsize);
        QFile filler(m_folder + "/filler");
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const qint64 wanted = free - qint64(kilobytes) * 1024;
        return wanted <= 0 || filler.write(QByteArray(wanted, 'x')) == wanted;
    }

  private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

class FullAndReadOnlyDisk : public RunFixture {
  protected:
    static QString readText(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

std::string shown(const ProgramResult& r) {
    return (r.out + r.err).toStdString();
}

// A plain refusal: a sentence, a status of 1, no crash and no trace of a signal.
void expectClearRefusal(const ProgramResult& r) {
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_FALSE(r.err.trimmed().isEmpty());
    EXPECT_FALSE(r.err.contains("terminate called")) << shown(r);
    EXPECT_FALSE(r.err.contains("Segmentation")) << shown(r);
}

} // namespace

TEST_F(FullAndReadOnlyDisk, AnOutputFolderTooSmallIsRefusedWhenTheTaskIsAdded) {
    const SmallDisk disk(out("small"), 64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    for (const QStringList& command :
         {QStringList{"add", "--list", out("never.vireo")}, QStringList{"convert"}}) {
        const ProgramResult r = vireoCli(
            command + QStringList{clip("clip.avi"), "--device", "PDA", "-o", out("small/clip.avi")},
            m_env);
        expectClearRefusal(r);
        EXPECT_TRUE(r.err.contains("not enough free space")) << shown(r);
        EXPECT_TRUE(r.err.contains("Needed space")) << shown(r);
        EXPECT_FALSE(QFile::exists(out("small/clip.avi")));
        EXPECT_FALSE(QFile::exists(out("never.vireo")));
    }
}

TEST_F(FullAndReadOnlyDisk, ADiskThatFillsDuringTheEncodeFailsThatTaskAndTheNextRuns) {
    const SmallDisk disk(out("filling"), 2048);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString list = out("tasks.vireo");
    // Added while the disk had room, so the free-space check let it through.
    for (const auto& [source, output] : {std::pair{clip("clip.avi"), out("filling/full.avi")},
                                         std::pair{clip("clip.avi"), out("after.avi")}}) {
        const ProgramResult added =
            vireoCli({"add", source, "--device", "PDA", "-o", output, "--list", list}, m_env);
        ASSERT_EQ(added.exitCode, 0) << shown(added);
    }
    ASSERT_TRUE(disk.fillLeaving(24));

    const ProgramResult r = vireoCli({"run", list, "--device", "PDA"}, m_env);
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_TRUE(r.out.contains("Failed: " + out("filling/full.avi"))) << shown(r);
    EXPECT_TRUE(r.out.contains("Written: " + out("after.avi"))) << shown(r);
    EXPECT_TRUE(readText(workDir() + "Log.txt").contains("No space left on device"))
        << readText(workDir() + "Log.txt").toStdString();
    EXPECT_TRUE(streamOf(probeStreams(out("after.avi")), "video"));
    EXPECT_FALSE(QFile::exists(workDir() + "pocketTaches.txt"));
}

TEST_F(FullAndReadOnlyDisk, AWorkingDirectoryOnAFullDiskIsSaidPlainly) {
    // Too small for the tools: the refusal names the reason.
    const SmallDisk disk(m_home.filePath("XDG_CACHE_HOME"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const ProgramResult r =
        vireoCli({"convert", clip("clip.avi"), "--device", "PDA", "-o", out("full.avi")}, m_env);
    expectClearRefusal(r);
    EXPECT_TRUE(r.err.contains("no space left on the disk")) << shown(r);
    EXPECT_FALSE(QFile::exists(out("full.avi")));
}

TEST_F(FullAndReadOnlyDisk, AReadOnlyWorkingDirectoryIsSaidPlainly) {
    // The cache folder that holds the working directory, read-only before and after a first run.
    const QString cache = m_home.filePath("XDG_CACHE_HOME");
    // Room for the tools as any build writes them: the sanitizers' encoder front alone is 12 MB,
    // and it is written under two names.
    const SmallDisk disk(cache, 65536);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const ProgramResult first =
        vireoCli({"convert", clip("clip.avi"), "--device", "PDA", "-o", out("first.avi")}, m_env);
    ASSERT_EQ(first.exitCode, 0) << shown(first);
    ASSERT_TRUE(disk.makeReadOnly());
    for (const QStringList& args :
         {QStringList{"convert", clip("clip.avi"), "--device", "PDA", "-o", out("ro.avi")},
          QStringList{"resume"}, QStringList{"add", clip("clip.avi"), "--list", out("l.vireo")}}) {
        SCOPED_TRACE(args.first().toStdString());
        const ProgramResult r = vireoCli(args, m_env);
        expectClearRefusal(r);
        EXPECT_TRUE(r.err.contains(workDir()) || r.err.contains(cache)) << shown(r);
    }
    EXPECT_FALSE(QFile::exists(out("ro.avi")));
}

TEST_F(FullAndReadOnlyDisk, AnEmptyReadOnlyFolderForTheWorkingDirectoryIsSaidPlainly) {
    const QString cache = m_home.filePath("XDG_CACHE_HOME");
    const SmallDisk disk(cache, 64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.makeReadOnly());
    const ProgramResult r =
        vireoCli({"convert", clip("clip.avi"), "--device", "PDA", "-o", out("ro.avi")}, m_env);
    expectClearRefusal(r);
    EXPECT_TRUE(r.err.contains(cache)) << shown(r);
}

TEST_F(FullAndReadOnlyDisk, AListFileOnAReadOnlyDiskIsReadButNeverWritten) {
    const SmallDisk disk(out("lists"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString list = out("lists/tasks.vireo");
    ASSERT_TRUE(writeListFile(list, {record(clip("clip.avi"), out("listed.avi"))}));
    ASSERT_TRUE(disk.makeReadOnly());

    const ProgramResult added =
        vireoCli({"add", clip("clip.avi"), "-o", out("more.avi"), "--list", list}, m_env);
    expectClearRefusal(added);
    EXPECT_TRUE(added.err.contains(list)) << shown(added);

    const ProgramResult run = vireoCli({"run", list, "--device", "PDA"}, m_env);
    EXPECT_EQ(run.exitCode, 0) << shown(run);
    EXPECT_TRUE(streamOf(probeStreams(out("listed.avi")), "video"));
}
