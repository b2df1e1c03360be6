// Replacing a file whole: readers see the old content or the new one.

#include "platform/AtomicFile.h"
#include "tests/helpers/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vireo;
using vireo::test::readFile;
using vireo::test::writeFile;

namespace {

TEST(ReplaceFileQuickly, ReplacesWholeAndLeavesNothingBeside) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("temp.sh"));
    writeFile(path, "an old, longer script\r\n");
    // A temporary file this process left when it was killed while writing.
    writeFile(path + QStringLiteral(".%1.new").arg(::getpid()), "half");

    ASSERT_TRUE(replaceLinesQuickly(path, {QStringLiteral("echo 1"), QStringLiteral("echo 2")}));
    EXPECT_EQ(readFile(path), "echo 1\r\necho 2\r\n");
    ASSERT_TRUE(replaceFileQuickly(path, {}));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"temp.sh"});

    EXPECT_FALSE(replaceFileQuickly(dir.filePath(QStringLiteral("no/such/folder/1.txt")), "x"));
}

} // namespace
