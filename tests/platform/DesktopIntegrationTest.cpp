// The desktop integration in a data folder of its own, checked with the desktop's own tools.

#include "platform/DesktopIntegration.h"

#include "../helpers/QtPrinters.h"
#include "../helpers/RunProgram.h"
#include "../helpers/TestFiles.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>

using namespace vireo;
using vireo::test::readFile;
using vireo::test::writeFile;

namespace {

// Every file and folder below the folder, with a file's content.
QMap<QString, QString> snapshot(const QString& folder) {
    // A QMap keeps its keys sorted, so two snapshots compare equal whatever order the folders were
    // walked in.
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Base64 keeps binary files such as the MIME cache exact inside a QString. Folders get an
        // entry of their own, so a leftover empty folder shows up as a difference too.
        files.insert(QDir(folder).relativeFilePath(path),
                     QString::fromLatin1(readFile(path).toBase64()));
    }
    return files;
}

// The validator's own output goes into the failure message, since the exit code alone does not
// tell which key is wrong.
void expectValidDesktopEntry(const QString& path) {
    const auto result = vireo::test::runProgram("desktop-file-validate", {path});
    EXPECT_EQ(result.exitCode, 0) << path.toStdString() << "\n"
                                  << result.out.toStdString() << result.err.toStdString();
}

// Each test gets a new fixture object and with it an empty data folder, so no test sees another's
// entries.
class DesktopIntegration : public ::testing::Test {
  protected:
    QString data(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    QTemporaryDir dir;
    // A path that needs every kind of quoting an Exec line has.
    const QString program = QStringLiteral("/opt/my apps/$HOME \"100%\"/vireo");
    const QByteArray icon =
        readFile(QStringLiteral(VIREO_SOURCE_DIR "/resources/artwork/vireo.svg"));
};

TEST_F(DesktopIntegration, AddingAndUninstallingLeavesADesktopAsItWas) {
    // A desktop that already has an entry and a MIME package of another program.
    writeFile(data("applications/other.desktop"),
              "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
              "MimeType=video/mpeg;\n");
    writeFile(data("mime/packages/other.xml"),
              "<?xml version=\"1.0\"?>\n<mime-info "
              "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "<mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/></mime-type>\n"
              "</mime-info>\n");
    // Both databases are built before the snapshot. Installing and uninstalling bring them up to
    // date again, and the final comparison covers these generated files as well, so they must
    // exist in their finished state beforehand.
    ASSERT_EQ(test::runProgram("update-mime-database", {data("mime")}).exitCode, 0);
    ASSERT_EQ(test::runProgram("update-desktop-database", {data("applications")}).exitCode, 0);
    writeFile(data("icons/hicolor/48x48/apps/other.png"), "png");
    const auto before = snapshot(dir.path());

    ASSERT_TRUE(registerFileClasses(dir.path(), program, icon).ok);
    ASSERT_TRUE(addEncodeAction(dir.path(), program, QString::fromUtf8("Encoder avec Vireo")).ok);

    expectValidDesktopEntry(data(kVireoDesktopFile));
    expectValidDesktopEntry(data(kEncodeActionFile));
    // The database now knows both extensions and the encoding entry serves the video types.
    const QByteArray globs = readFile(data("mime/globs2"));
    // Lines of globs2 begin with a weight, so only the part from the type onwards is searched for.
    EXPECT_TRUE(globs.contains("application/x-vireo-settings:*.vrx"));
    EXPECT_TRUE(globs.contains("application/x-vireo-task-list:*.vireo"));
    EXPECT_TRUE(globs.contains("application/x-other:*.oth"));
    const QByteArray cache = readFile(data("applications/mimeinfo.cache"));
    // The entry is expected directly after "=", which makes it the first program listed for the
    // type.
    EXPECT_TRUE(cache.contains("video/x-msvideo=vireo-encode.desktop"));
    EXPECT_TRUE(cache.contains("application/x-vireo-settings=vireo.desktop"));
    EXPECT_TRUE(readFile(data(kEncodeActionFile)).contains("Name=Encoder avec Vireo\n"));

    ASSERT_TRUE(removeDesktopIntegration(dir.path()).ok);
    const auto after = snapshot(dir.path());
    // The names are compared first, so that a failure lists the files left or lost. The contents
    // follow in a plain true-or-false check, which does not print them all.
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_TRUE(after == before);
}

TEST_F(DesktopIntegration, OnAnEmptyDesktopUninstallingLeavesNothing) {
    ASSERT_TRUE(registerFileClasses(dir.path(), program, icon).ok);
    ASSERT_TRUE(addEncodeAction(dir.path(), program, "Encode with Vireo").ok);
    // The cache is generated by the database tool and not written as part of the package, so
    // uninstalling has to clear such files too.
    EXPECT_TRUE(QFileInfo::exists(data("mime/mime.cache")));
    EXPECT_EQ(readFile(data(kIconFile)), icon);
    ASSERT_TRUE(removeDesktopIntegration(dir.path()).ok);
    EXPECT_EQ(snapshot(dir.path()).keys(), QStringList());
    // A second uninstall finds nothing and says nothing.
    EXPECT_TRUE(removeDesktopIntegration(dir.path()).ok);
}

TEST_F(DesktopIntegration, AnEntryNameCannotAddKeys) {
    ASSERT_TRUE(addEncodeAction(dir.path(), program, "Encode\nExec=rm -rf ~").ok);
    const QByteArray entry = readFile(data(kEncodeActionFile));
    // The line break in the name becomes a space, which leaves the rest as harmless text of the
    // Name key. Had it survived, "\nExec=" would be found twice.
    EXPECT_TRUE(entry.contains("Name=Encode Exec=rm -rf ~\n"));
    EXPECT_EQ(entry.count("Exec="), 2); // the name's text and the real key
    EXPECT_EQ(entry.count("\nExec="), 1);
    expectValidDesktopEntry(data(kEncodeActionFile));
}

TEST(DesktopExecLine, QuotesThePathAsTheDesktopEntryFormatSays) {
    struct Case {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"/usr/bin/vireo", R"("/usr/bin/vireo" %f)"},
        {"/opt/my apps/vireo", R"("/opt/my apps/vireo" %f)"},
        {"/opt/100%/vireo", R"("/opt/100%%/vireo" %f)"},
        // ", `, $ and \ get a backslash, and every backslash is then doubled.
        {R"(/opt/a"b/vireo)", R"("/opt/a\\"b/vireo" %f)"},
        {"/opt/$HOME/`x`/vireo", R"("/opt/\\$HOME/\\`x\\`/vireo" %f)"},
        {R"(/opt/a\b/vireo)", R"("/opt/a\\\\b/vireo" %f)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecLine(QString::fromUtf8(c.path)), QString::fromUtf8(c.line)) << c.path;
}

} // namespace
