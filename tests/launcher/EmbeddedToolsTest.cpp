// The tools as the programs carry them: extracted from the embedded resources into a fresh
// working directory and run from there.

#include "platform/EmbeddedFiles.h"
#include "platform/ExecuteWait.h"
#include "platform/ProjectFiles.h"
#include "platform/ValueStore.h"
#include "resources/EmbeddedResources.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestFiles.h"
#include "vocabulary/ToolContract.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;
using vireo::test::readFile;
using vireo::test::writeFile;

namespace {

// Unpacks the embedded resources into temporary folders and checks the result against the build
// and source trees. The tools are compared byte for byte with the built programs, then a small
// script is run through them, so that launcher, shell and cat have to find one another in the
// working directory. The project files are written twice into one folder, with edits made in
// between. In both tests initEmbeddedFiles() comes before embeddedResources() is used.
TEST(EmbeddedTools, AreTheBuiltProgramsAndRunFromTheWorkingDirectory) {
    initEmbeddedFiles();
    QTemporaryDir work, config;
    const QString workDir = work.path() + u'/';
    const ExtractionResult result = extraireFichiers(workDir, embeddedResources());
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    // Two names share one program: mencoder.exe and mplayer.exe must both equal the built encoder
    // front.
    const std::pair<const char*, const char*> built[] = {
        {"LauMin.exe", "/launcher/vireo-launcher"},
        {"mencodersh.exe", "/tools/script-shell/vireo-script-shell"},
        {"cat.exe", "/tools/cat/vireo-cat"},
        {"mencoder.exe", "/tools/encoder-front/vireo-encoder-front"},
        {"mplayer.exe", "/tools/encoder-front/vireo-encoder-front"},
        {"vstrip.exe", "/tools/vstrip/vireo-vstrip"}};
    for (const auto& [name, target] : built) {
        const QByteArray program = readFile(QLatin1String(VIREO_BUILD_DIR) + QLatin1String(target));
        ASSERT_FALSE(program.isEmpty()) << target;
        // Compared inside EXPECT_TRUE, so a mismatch prints the name and not two whole binaries.
        EXPECT_TRUE(readFile(workDir + QLatin1String(name)) == program) << name;
        EXPECT_TRUE(QFileInfo(workDir + QLatin1String(name)).isExecutable()) << name;
    }

    // The extracted launcher runs a script through the extracted shell, which uses the
    // extracted cat; the script's last line is the task's final step.
    const QByteArray one("first\0part", 10), two("second\r\npart");
    // The first input holds a NUL as its sixth byte, which is why its length of 10 is given, and
    // the second a CR LF; a join that treated them as text would alter them.
    writeFile(workDir + "a.vob", one);
    writeFile(workDir + "b.vob", two);
    writeFile(workDir + "temp.sh", "./cat.exe \"a.vob\" \"b.vob\" > joined.vob 2>> 2.txt\r\n"
                                   "./LauMin.exe 100 5 \"out.avi\"\r\n");
    // Only the script's last line, the final step, removes this file, so its absence below shows
    // that the script ran to its end.
    writeFile(workDir + "divx2pass.log", "stats");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // The launchers are processes of their own and find the value store through this variable, so
    // it is set before the store is made and before anything starts.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ValueStore store;
    const QString key = QLatin1String(tools::kSettingsKey);
    store.writeString(key, QLatin1String(tools::kWorkDirValue), workDir);

    EXPECT_EQ(ExecuteWait(QLatin1String(tools::kLauncher), {"-e", "100", "/films"}, workDir), 0);
    // The reads below come after the variable is put back, so they count on the store keeping the
    // path it was made with.
    qputenv("XDG_CONFIG_HOME", previousConfig);

    EXPECT_TRUE(readFile(workDir + "joined.vob") == one + two);
    EXPECT_EQ(store.readString(key, QLatin1String(tools::kStepValue)), QStringLiteral("5"));
    EXPECT_EQ(store.readString(key, QLatin1String(tools::kStepLabelValue)),
              QStringLiteral("out.avi"));
    EXPECT_FALSE(QFile::exists(workDir + "divx2pass.log"));
}

} // namespace

// Writes the project files, changes one source and one tool, and writes again: the second run must
// succeed and leave both edits alone.
TEST(EmbeddedTools, ProjectFilesCarryTheSourceTreeAndKeepEdits) {
    initEmbeddedFiles();
    QTemporaryDir home;
    const QString folder = home.path() + "/Sources_Vireo/";
    const ExtractionResult first = writeProjectFiles(folder, embeddedResources());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    for (const char* name :
         {"CMakeLists.txt", "README.md", "pipeline/TaskRecord.cpp", "launcher/main.cpp",
          "tools/encoder-front/main.cpp", "vireo", "test", "mplayenc.exe", "vstrip.exe", "cat.exe",
          "mencodersh.exe", "ZipRes.rc"})
        EXPECT_TRUE(QFile::exists(folder + name)) << name;
    const QByteArray source =
        readFile(QLatin1String(VIREO_SOURCE_DIR) + "/vocabulary/FieldHelpers.h");
    ASSERT_FALSE(source.isEmpty()); // a file that moved away would make the check empty
    EXPECT_EQ(readFile(folder + "vocabulary/FieldHelpers.h"), source);

    // A second run writes into the same folder and keeps what the user changed there.
    writeFile(folder + "pipeline/TaskRecord.cpp", "edited");
    writeFile(folder + "cat.exe", "edited");
    // A file already there is no failure: the result is still ok although the edited files were
    // not replaced.
    ASSERT_TRUE(writeProjectFiles(folder, embeddedResources()).ok);
    EXPECT_EQ(readFile(folder + "pipeline/TaskRecord.cpp"), "edited");
    EXPECT_EQ(readFile(folder + "cat.exe"), "edited");
}
