// `cmake --install` into a temporary prefix, as a packager or a user building from source does:
// every file lands where the freedesktop specifications look for it, the desktop validators pass,
// the manual page renders without a warning, and the installed vireo-cli converts a clip with
// nothing but what it carries.

#include "platform/DesktopIntegration.h"
#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;
using vireo::test::ProgramResult;
using vireo::test::runProgram;

namespace {

QString shown(const ProgramResult& r) {
    return QStringLiteral("exit %1\n--- out\n%2--- err\n%3").arg(r.exitCode).arg(r.out, r.err);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Install : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(prefixDir.isValid());
        const ProgramResult r = runProgram(QStringLiteral(VIREO_CMAKE),
                                           {"--install", VIREO_BUILD_DIR, "--prefix", prefix()});
        ASSERT_EQ(r.exitCode, 0) << shown(r).toStdString();
    }

    QString prefix() const { return prefixDir.path(); }
    QString installed(const QString& relative) const { return prefixDir.filePath(relative); }

    QTemporaryDir prefixDir;
};

} // namespace

TEST_F(Install, EveryFileLandsInItsFreedesktopPlaceAndPassesItsValidator) {
    for (const char* file :
         {"bin/vireo", "bin/vireo-cli", "share/applications/vireo.desktop",
          "share/mime/packages/vireo.xml", "share/icons/hicolor/scalable/apps/vireo.svg",
          "share/metainfo/io.github.vireo_converter.vireo.metainfo.xml",
          "share/man/man1/vireo-cli.1", "share/bash-completion/completions/vireo-cli"})
        EXPECT_TRUE(QFileInfo::exists(installed(file))) << file;
    for (const char* program : {"bin/vireo", "bin/vireo-cli"})
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program;

    // Each hicolor size holds a picture of that size, not a scaled copy of another.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path =
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/vireo.png").arg(size));
        const QImage icon(path);
        EXPECT_EQ(icon.size(), QSize(size, size)) << path.toStdString();
        EXPECT_TRUE(icon.hasAlphaChannel()) << path.toStdString();
    }

    // One source of truth: the package the program gives the user's desktop, byte for byte.
    EXPECT_EQ(readFile(installed("share/mime/packages/vireo.xml")), mimePackage());
    const QByteArray entry = readFile(installed("share/applications/vireo.desktop"));
    EXPECT_EQ(entry, programDesktopEntry("vireo %f"));

    const ProgramResult desktop =
        runProgram("desktop-file-validate", {installed("share/applications/vireo.desktop")});
    EXPECT_EQ(desktop.exitCode, 0) << shown(desktop).toStdString();
    EXPECT_TRUE(desktop.out.isEmpty()) << shown(desktop).toStdString(); // no hint either

    // The tree as a software centre reads it: the metainfo, the entry it launches, the icon.
    const ProgramResult metainfo =
        runProgram("appstreamcli", {"validate", "--no-net", "--pedantic",
                                    installed("share/metainfo/"
                                              "io.github.vireo_converter.vireo.metainfo.xml")});
    EXPECT_EQ(metainfo.exitCode, 0) << shown(metainfo).toStdString();
    const ProgramResult tree = runProgram("appstreamcli", {"validate-tree", "--no-net", prefix()});
    EXPECT_EQ(tree.exitCode, 0) << shown(tree).toStdString();

    // The MIME database built from the installed package knows both extensions.
    const ProgramResult mime = runProgram("update-mime-database", {installed("share/mime")});
    ASSERT_EQ(mime.exitCode, 0) << shown(mime).toStdString();
    const QByteArray globs = readFile(installed("share/mime/globs2"));
    EXPECT_TRUE(globs.contains("application/x-vireo-settings:*.vrx"));
    EXPECT_TRUE(globs.contains("application/x-vireo-task-list:*.vireo"));
}

TEST_F(Install, ManualPageRendersWithoutAWarning) {
    const QString page = installed("share/man/man1/vireo-cli.1");
    const ProgramResult groff = runProgram("groff", {"-man", "-Tutf8", "-ww", "-z", page});
    EXPECT_EQ(groff.exitCode, 0) << shown(groff).toStdString();
    EXPECT_TRUE(groff.err.isEmpty()) << shown(groff).toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANPAGER", "cat");
    env.insert("MANWIDTH", "80");
    env.insert("LC_ALL", "C.UTF-8");
    const ProgramResult man = runProgram("man", {"-l", page}, env);
    EXPECT_EQ(man.exitCode, 0) << shown(man).toStdString();
    EXPECT_TRUE(man.err.isEmpty()) << shown(man).toStdString();
    for (const char* heading : {"NAME", "SYNOPSIS", "COMMANDS", "EXIT STATUS", "EXAMPLES"})
        EXPECT_TRUE(man.out.contains(QStringLiteral("\n%1\n").arg(heading))) << heading;
}

TEST_F(Install, InstalledCliConvertsAClipOutsideTheBuildTree) {
    // A home of its own: the value store and the working directory the installed program fills.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        QDir().mkpath(home.filePath(var));
        env.insert(var, home.filePath(var));
    }
    const QString clip = home.filePath("clip.avi");
    ASSERT_TRUE(test::ffmpeg(test::testSource("320x240", 2, 440) +
                             QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame", clip}));

    test::TestProcess cli;
    cli.setProcessEnvironment(env);
    cli.setWorkingDirectory(home.path());
    cli.start(installed("bin/vireo-cli"),
              {"convert", clip, "--device", "PDA", "--quiet", "-o", home.filePath("out.avi")});
    cli.finishWithin(120000);
    const ProgramResult r{cli.result(), QString::fromUtf8(cli.readAllStandardOutput()),
                          QString::fromUtf8(cli.readAllStandardError()), cli.timedOut()};
    ASSERT_EQ(r.exitCode, 0) << shown(r).toStdString();
    EXPECT_TRUE(r.out.contains("Written: " + home.filePath("out.avi"))) << shown(r).toStdString();
    const auto streams = test::probeStreams(home.filePath("out.avi"));
    EXPECT_TRUE(test::streamOf(streams, "video"));
    EXPECT_TRUE(test::streamOf(streams, "audio"));
    // The tools it ran came out of the installed program, into its working directory.
    EXPECT_TRUE(QFileInfo(home.filePath("XDG_CACHE_HOME/Vireo/LauMin.exe")).isExecutable());
}
