// cat.exe: the files one after the other on standard output, byte for byte.

#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestProcess.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kCat = QStringLiteral(VIREO_BUILD_DIR "/tools/cat/vireo-cat");

// Runs the program on files made in a temporary folder and keeps both of its outputs for the test
// to compare.
class CatTest : public ::testing::Test {
  protected:
    // The file is closed, and so flushed, when it goes out of scope, before the caller can pass
    // the path on.
    QString make(const char* name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The size is also the seed, so a given size yields the same bytes in each run.
    static QByteArray randomBytes(qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(size);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }

    // Returns -100 if the program has not ended after 60 s; the outputs then keep what they held
    // before.
    int cat(const QStringList& files) {
        vireo::test::TestProcess process;
        process.start(kCat, files);
        if (!process.finishWithin(60000))
            return -100;
        m_out = process.readAllStandardOutput();
        m_err = process.readAllStandardError();
        return process.result();
    }

    QTemporaryDir m_dir;
    QByteArray m_out, m_err;
};

TEST_F(CatTest, ConcatenatesBinaryFilesExactly) {
    // Sizes around the block size, an empty file and bytes text tools would touch.
    const QByteArray big = randomBytes((3 << 20) + 17);
    const QByteArray block = randomBytes(1 << 20);
    // The length is given because the bytes include a NUL, at which a plain C string would end.
    const QByteArray small("a\r\n\0\x1a\xff", 6);
    const QStringList files = {make("1.vob", big), make("empty.vob", {}), make("2.vob", small),
                               make("3.vob", block)};
    EXPECT_EQ(cat(files), 0);
    EXPECT_TRUE(m_err.isEmpty());
    EXPECT_EQ(m_out.size(), big.size() + small.size() + block.size());
    // Compared as a bool, so that a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(m_out == big + small + block);
}

TEST_F(CatTest, NamesAnUnreadableFileAndGoesOnWithTheNext) {
    const QString missing = m_dir.filePath(QStringLiteral("missing.vob"));
    const QStringList files = {make("1.vob", "one"), missing, m_dir.path(), make("2.vob", "two")};
    EXPECT_EQ(cat(files), 1);
    EXPECT_EQ(m_out, "onetwo");
    EXPECT_TRUE(m_err.contains(missing.toUtf8()));
    // The colon matters: the missing file's path begins with the folder's path too, so without it
    // that file's message alone would satisfy the check.
    EXPECT_TRUE(m_err.contains((m_dir.path() + u':').toUtf8()));
}

} // namespace
