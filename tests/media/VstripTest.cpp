// vstrip.exe, the DVD title lister: the lines the DVD title analysis reads, title files in
// either case, and bad input refused with a message.

#include "tests/helpers/QtPrinters.h"
#include "tests/helpers/TestProcess.h"
#include "tests/media/DvdFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using vireo::test::dvdFixture;

// What one run left behind. finished is true only if the process ended in time and did not crash,
// so a crash can be told from a refusal that returns an exit code.
struct Listing {
    bool finished = false;
    int exitCode = -1;
    QStringList lines;
    QString err;
};

Listing vstrip(const QStringList& args) {
    vireo::test::TestProcess p;
    p.start(vireo::test::kVstrip, args);
    Listing result;
    // The order matters: the exit status is asked for only once finishWithin has reported the end
    // of the process.
    result.finished = p.finishWithin(20000) && p.exitStatus() == QProcess::NormalExit;
    result.exitCode = p.result();
    // Without SkipEmptyParts the newline that ends the output would leave an empty last entry and
    // upset the chapter count below.
    result.lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(p.readAllStandardError());
    return result;
}

// The order counts, because the tests compare these with the start of the listing. The chapter
// lines follow them.
const QStringList kExpectedLines = {
    "Video: MPEG2,720,576,PAL,4:3",    "Audio: Track 1 English,AC3,2,128",
    "Audio: Track 2 French,AC3,2,129", "Subtitle: Track 1 German",
    "Duration: Program 1:0:00:03",
};

class VstripTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use ifo() without
    // checking the fixture again.
    void SetUp() override {
        ASSERT_TRUE(dvdFixture().failure.isEmpty()) << dvdFixture().failure.toStdString();
    }
    QString ifo() const { return QDir(dvdFixture().videoTs).filePath("VTS_01_0.IFO"); }
    // gtest builds a new fixture object for each test, so files written here do not reach the next
    // test.
    QTemporaryDir m_dir;
};

TEST_F(VstripTest, ListsVideoBothAudioStreamsTheSubtitleAndTheDuration) {
    // The path may be joined to -i or be the next argument, and the two switches may come in
    // either order.
    const QList<QStringList> argumentForms = {
        {"-l", "-i" + ifo()}, {"-l", "-i", ifo()}, {"-i" + ifo(), "-l"}};
    for (const QStringList& args : argumentForms) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Listing listing = vstrip(args);
        ASSERT_TRUE(listing.finished);
        EXPECT_EQ(listing.exitCode, 0);
        EXPECT_TRUE(listing.err.isEmpty()) << listing.err.toStdString();
        EXPECT_EQ(listing.lines.mid(0, kExpectedLines.size()), kExpectedLines);
        // Chapters at VOBU starts: 0, about 1 and about 2 s.
        const QStringList chapters = listing.lines.mid(kExpectedLines.size());
        // Must stay fatal, since the lines below index into the list.
        ASSERT_EQ(chapters.size(), 3);
        EXPECT_EQ(chapters[0], "Chapter: Program 1 chapter 1 at 0:00:00");
        // The last digit is left open because the chapter starts at a VOBU near 2 s, so 0:00:01
        // and 0:00:02 both pass.
        EXPECT_TRUE(chapters[2].startsWith("Chapter: Program 1 chapter 3 at 0:00:0"));
    }
}

TEST_F(VstripTest, FindsTheTitleSetWhateverTheCaseOfItsFileNames) {
    struct Case {
        const char* folder;
        bool lowerCaseFiles;
        const char* givenName;
    };
    // The case of the folder, of the files and of the given name vary separately. In the first row
    // the copied names are lower case while the path asks for VTS_01_0.IFO.
    const Case cases[] = {
        {"copy", true, "VTS_01_0.IFO"},       {"copy2", false, "vts_01_0.ifo"},
        {"video_ts", true, "vts_01_0.ifo"},   {"a/VIDEO_TS", false, "Vts_01_0.Ifo"},
        {"b/Video_Ts", true, "VTS_01_0.IFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = m_dir.filePath(c.folder);
        ASSERT_TRUE(vireo::test::copyTitleSet(
            folder, [&](const QString& name) { return c.lowerCaseFiles ? name.toLower() : name; }));
        const Listing listing = vstrip({"-l", "-i" + QDir(folder).filePath(c.givenName)});
        EXPECT_EQ(listing.exitCode, 0) << listing.err.toStdString();
        EXPECT_EQ(listing.lines.mid(0, kExpectedLines.size()), kExpectedLines);
    }
}

TEST_F(VstripTest, RefusesBadInputWithAMessageAndStatus1) {
    // Returns the full path so that the case table can write a file and name it in one expression.
    // The file is closed on return, so its bytes are on disk before vstrip runs. EXPECT is used
    // because gtest's ASSERT macros need a function that returns void.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    auto randomBytes = [](int size, quint32 seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(seed);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    };
    // A folder with a well-formed title set name, so that the name itself is no reason to refuse
    // it.
    QDir(m_dir.path()).mkdir("VTS_05_0.IFO");
    // A true IFO with its tables cut off or overwritten.
    QFile realIfo(ifo());
    ASSERT_TRUE(realIfo.open(QIODevice::ReadOnly));
    const QByteArray real = realIfo.readAll();
    QByteArray damaged = real;
    // Overwrites bytes 256 to 2303 and leaves the start of the file, with its signature, as it
    // was. The replacement is as long as what it replaces, so later offsets do not move.
    damaged.replace(256, 2048, randomBytes(2048, 7));
    // Found by fuzzing: program chain tables that make libdvdread itself read through a null
    // pointer inside ifoOpen.
    QFile killer(VIREO_SOURCE_DIR "/tests/media/data/VTS_01_0.IFO.damaged");
    ASSERT_TRUE(killer.open(QIODevice::ReadOnly));

    // Each file has its own number, because all are written while this list is built, before the
    // first run. The wrongly named file holds a true IFO, so only its name can be at fault. The
    // signature is 12 bytes long, which with 12276 random bytes gives the same 12288 as the purely
    // random file.
    const QList<QPair<const char*, QStringList>> cases = {
        {"no arguments", {}},
        {"no list switch", {"-i" + ifo()}},
        {"no path", {"-l", "-i"}},
        {"missing file", {"-l", "-i" + m_dir.filePath("VTS_09_0.IFO")}},
        {"not a title set name", {"-l", "-i" + write("movie_0.ifo", real)}},
        {"a folder", {"-l", "-i" + m_dir.filePath("VTS_05_0.IFO")}},
        {"empty file", {"-l", "-i" + write("VTS_02_0.IFO", {})}},
        {"random bytes", {"-l", "-i" + write("VTS_03_0.IFO", randomBytes(12288, 3))}},
        {"random bytes after the signature",
         {"-l", "-i" + write("VTS_04_0.IFO", "DVDVIDEO-VTS" + randomBytes(12276, 4))}},
        {"cut short", {"-l", "-i" + write("VTS_06_0.IFO", real.left(300))}},
        {"tables overwritten", {"-l", "-i" + write("VTS_07_0.IFO", damaged)}},
        {"tables that kill libdvdread", {"-l", "-i" + write("VTS_08_0.IFO", killer.readAll())}},
    };
    for (const auto& [what, args] : cases) {
        SCOPED_TRACE(what);
        const Listing listing = vstrip(args);
        ASSERT_TRUE(listing.finished);
        EXPECT_EQ(listing.exitCode, 1);
        // Nothing may reach standard output on failure, or a reader of the listing could take part
        // of it for a result.
        EXPECT_TRUE(listing.lines.isEmpty()) << listing.lines.join('\n').toStdString();
        EXPECT_TRUE(listing.err.startsWith("vstrip.exe: ")) << listing.err.toStdString();
    }
}

} // namespace
