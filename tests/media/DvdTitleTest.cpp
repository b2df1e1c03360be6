// The DVD title analysis: title base and parts (gaps closed on disk, names in either case), the
// listing through the real vstrip.exe, the stream lists, the output named after the title and its
// chapter file, and the messages for bad titles.

#include "media/ChapterLine.h"
#include "media/DvdTitleAudioChoice.h"
#include "media/DvdTitleFiles.h"
#include "media/DvdTitleInfo.h"
#include "media/DvdTitleListing.h"
#include "task/ChapterFile.h"
#include "task/DvdTitleAnalysis.h"
#include "task/DvdTitleRecord.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/DvdFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vireo {
namespace {

using test::dvdFixture;

// A file that cannot be opened gives the same empty bytes as an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed assertion leaves only this helper; the calling test is
// marked as failed but runs on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Sorted by name, so whole folders can be compared with a fixed list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A title information file in the style of the ripping tools: name on line 5, frames on line 7.
QByteArray titleInfo(const QByteArray& name, const QByteArray& frames, const QByteArray& chapters) {
    return "Title information\r\n\r\nSource: DVD\r\n\r\nName: " + name +
           "\r\n\r\nFrames: " + frames + "\r\nAngle: 1\r\n" + chapters;
}

// Gives each test its own temporary folder with two parts: work, where the lister is installed,
// and title, which exists only after copyTitle. Tests can thus rename, damage or delete title
// files without touching the shared fixture.
class DvdTitleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing DVD tool shows
        // its own message instead of a row of wrong results.
        ASSERT_TRUE(dvdFixture().failure.isEmpty()) << dvdFixture().failure.toStdString();
        ASSERT_TRUE(test::installLister(workDir()));
    }
    QString workDir() const { return m_dir.filePath("work"); }
    QString titleFolder() const { return m_dir.filePath("title"); }
    void copyTitle(const std::function<QString(const QString&)>& rename = [](const QString& n) {
        return n;
    }) {
        ASSERT_TRUE(test::copyTitleSet(titleFolder(), rename));
    }
    QString inTitle(const QString& name) const { return QDir(titleFolder()).filePath(name); }

    QTemporaryDir m_dir;
};

// The fields are the track's name, format, channel count and substream number. AC-3 substreams
// count up from 128, which makes the second track 129.
const QStringList kAudioLines = {"Track 1 English,AC3,2,128", "Track 2 French,AC3,2,129"};

TEST_F(DvdTitleTest, OffersBothAudioStreamsAndTheSubtitleOfTheTitle) {
    copyTitle();
    // A part after a gap: the title is counted as two parts and the gap closed.
    ASSERT_TRUE(QFile::copy(inTitle("VTS_01_1.VOB"), inTitle("VTS_01_3.VOB")));

    // One call closes the gaps, runs the lister in the working directory and reads its listing;
    // the checks below follow these results in turn.
    const DvdTitleAnalysis a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_EQ(a.error, QString());
    EXPECT_EQ(a.title.titleBase, inTitle("VTS_01"));
    EXPECT_EQ(a.title.vobCount, 2);
    // Stream 0 is the starting value, before the user has been asked.
    EXPECT_EQ(a.title.audioStream, "0");
    // Part 3 now has the number 2, and the information files keep their names.
    EXPECT_EQ(filesIn(titleFolder()),
              QStringList({"VTS_01_0.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB", "VTS_01_2.VOB"}));
    EXPECT_TRUE(QFile::exists(QDir(workDir()).filePath("Temp.txt")));

    EXPECT_EQ(a.listing.audioLines, kAudioLines);
    EXPECT_EQ(a.listing.subtitleLines, QStringList{"Track 1 German"});
    EXPECT_EQ(a.listing.durationSeconds, 3);
    // The listing counts in seconds and the analysis in milliseconds, so 3 becomes 3000.
    EXPECT_EQ(a.durationMs, 3000);
    EXPECT_EQ(a.listing.frameRate, "25.000");
    // Without a title information file there is no title name to build an output path from, so
    // both stay empty.
    EXPECT_TRUE(a.titleInfo.isEmpty());
    EXPECT_TRUE(a.output.isEmpty());

    // The record starts as a failed probe leaves it. applyDvdProbeStatus answers false for that,
    // and the listing can still supply the duration, codec and picture size.
    EnumVid record;
    record.dsMediaVideoMajorType = QLatin1String(kProbeError);
    EXPECT_FALSE(applyDvdProbeStatus(record));
    applyDvdListing(a, record);
    EXPECT_EQ(record.dsMediaDuration, 3);
    EXPECT_EQ(record.dsMediaVideoComp, "MPEG2");
    EXPECT_EQ(record.dsMediaVideoWidth, "720");
    EXPECT_EQ(record.dsMediaVideoHeight, "576");

    // The user takes the French track.
    struct TakeSecond : DvdStreamQuestions {
        QStringList offered;
        // The answer is an index from zero into the offered lines, so 1 picks the line of track 2.
        std::optional<int> chooseAudioStream(const QStringList& lines) override {
            offered = lines;
            return 1;
        }
    } questions;
    const std::optional<DvdAudioChoice> choice = askDvdAudioStream(a.listing.audioLines, questions);
    EXPECT_EQ(questions.offered, kAudioLines);
    ASSERT_TRUE(choice);
    // The choice carries the stream's own number from the end of its line, not its index in the
    // list.
    EXPECT_EQ(choice->substream, "129");
    applyDvdAudioChoice(*choice, record);
    // This is the number of streams in the title; it would be 2 for the first track as well.
    EXPECT_EQ(record.dsMediaAudioStreams, "2");
    EXPECT_EQ(record.dsMediaAudioFormatTag, "AC3");
    EXPECT_EQ(record.dsMediaAudioChannels, "2");
}

TEST_F(DvdTitleTest, FindsTitleFilesNamedInLowerCase) {
    copyTitle([](const QString& name) { return name.toLower(); });
    // A few bytes are enough for a second part, because parts are counted by name. The streams
    // still come out in full, as the listing is made from the title's information file.
    write(inTitle("vts_01_2.vob"), "part 2");
    const DvdTitleAnalysis a = analyseDvdTitle(inTitle("vts_01_1.vob"), workDir());
    EXPECT_EQ(a.error, QString());
    EXPECT_EQ(a.title.titleBase, inTitle("vts_01"));
    EXPECT_EQ(a.title.vobCount, 2);
    EXPECT_EQ(a.listing.audioLines, kAudioLines);
    EXPECT_EQ(a.listing.subtitleLines, QStringList{"Track 1 German"});
}

TEST_F(DvdTitleTest, TitleCopiedWithoutItsIfoHasAnEmptyListing) {
    copyTitle();
    QFile::remove(inTitle("VTS_01_0.IFO"));
    // The BUP is the backup copy of the IFO, so both must go for the title to be without its
    // information.
    QFile::remove(inTitle("VTS_01_0.BUP"));
    // Plants a leftover listing. If the analysis did not empty Temp.txt first, this older title's
    // audio track would be offered for the new one.
    write(QDir(workDir()).filePath("Temp.txt"), "Audio: from an older title,AC3,2,128\n");

    const DvdTitleAnalysis a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_EQ(a.error, QString());
    // A listing that was read but holds nothing is told apart from one that was never read, and it
    // is not an error. The lister's complaint ends up in listerNote.
    EXPECT_TRUE(a.listingRead);
    EXPECT_EQ(readAll(QDir(workDir()).filePath("Temp.txt")), "");
    EXPECT_TRUE(a.listing.audioLines.isEmpty());
    EXPECT_TRUE(a.listing.subtitleLines.isEmpty());
    EXPECT_FALSE(a.listing.hasDuration);
    EXPECT_TRUE(a.listerNote.contains("no such file")) << a.listerNote.toStdString();
    EXPECT_EQ(a.title.titleBase, inTitle("VTS_01"));
    EXPECT_EQ(a.title.vobCount, 1);
}

TEST_F(DvdTitleTest, TitleInformationFileNamesTheOutputAndGivesTheChapterFile) {
    copyTitle();
    // The chapter values are seconds. The chapter file wants milliseconds and gets them by three
    // zeros added to the text, so 312 becomes 312000 and 0 becomes 0000.
    write(
        inTitle("vts_01_INFO.txt"),
        titleInfo("My Film", "150000", "Chap#=Second\r\nChapter 1=0\r\nChapter 2=312\r\nEnd\r\n"));
    // A chapter file of the same name is already there, to show that it is replaced as a whole and
    // not added to.
    write(inTitle("My Film.chap"), "an older chapter file\r\n");

    const DvdTitleAnalysis a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_EQ(a.error, QString());
    // The base takes the case of the parts on disk.
    EXPECT_EQ(a.title.titleBase, inTitle("VTS_01"));
    EXPECT_EQ(a.titleInfo, inTitle("vts_01_INFO.txt"));
    EXPECT_EQ(a.output, inTitle("My Film.avi"));
    EXPECT_EQ(a.chapterFile, inTitle("My Film.chap"));
    EXPECT_EQ(readAll(a.chapterFile), "VirtualDub.video.AddChapter(0000,1,\"Chapter 1\");\r\n"
                                      "VirtualDub.video.AddChapter(312000,1,\"Chapter 2\");\r\n");
    // The listing's duration replaces the frame count's 6 000 000 ms.
    EXPECT_EQ(a.durationMs, 3000);
    EXPECT_EQ(a.listing.audioLines, kAudioLines);
}

TEST_F(DvdTitleTest, TitleNameWithASlashStaysInTheTitleFolder) {
    copyTitle();
    // Taken as a path, this name would lead through a folder AC and back up again. Each slash
    // becomes an underscore, so what is left is a plain file name and the dots in it have no
    // effect.
    write(inTitle("VTS_01_INFO.txt"), titleInfo("AC/DC ../Live", "75", ""));
    const DvdTitleAnalysis a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_EQ(a.error, QString());
    EXPECT_EQ(a.output, inTitle("AC_DC .._Live.avi"));
    EXPECT_EQ(readAll(inTitle("AC_DC .._Live.chap")), "");
}

TEST_F(DvdTitleTest, BadTitlesGiveAClearMessageAndKeepWhatWasFound) {
    QByteArray noise(4096, Qt::Uninitialized);
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator generator(11);
    for (char& byte : noise)
        byte = char(generator.bounded(256));

    // A title information file of random bytes.
    copyTitle();
    write(inTitle("vts_01_INFO.txt"), noise);
    DvdTitleAnalysis a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_TRUE(a.error.startsWith("The title information file " + inTitle("vts_01_INFO.txt")))
        << a.error.toStdString();
    // The base is found before the information file is read, so it survives the error; the output
    // name depends on that file's contents and stays empty.
    EXPECT_EQ(a.title.titleBase, inTitle("VTS_01"));
    EXPECT_TRUE(a.output.isEmpty());

    // An IFO of random bytes lists nothing, which is no error: the lister's message is kept as
    // a note, the frame count's duration stays, the output is named after the title.
    write(inTitle("vts_01_INFO.txt"), titleInfo("Film", "150000", ""));
    // The same noise now stands in for the IFO, while the title information file is readable
    // again.
    write(inTitle("VTS_01_0.IFO"), noise);
    QFile::remove(inTitle("VTS_01_0.BUP"));
    a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_EQ(a.error, QString());
    EXPECT_EQ(a.listerNote,
              "vstrip.exe: " + inTitle("VTS_01_0.IFO") + ": not a DVD title set information file");
    // With no duration in the listing, the frame count decides: 150000 frames at 25 a second are
    // 6000 s, or 6000000 ms.
    EXPECT_EQ(a.durationMs, 6000000);
    EXPECT_EQ(a.title.vobCount, 1);
    EXPECT_TRUE(a.listingRead);
    EXPECT_TRUE(a.listing.audioLines.isEmpty());
    EXPECT_EQ(a.output, inTitle("Film.avi"));

    // No lister in the working directory.
    QFile::remove(QDir(workDir()).filePath("vstrip.exe"));
    // A lister that cannot start is an error, unlike one that runs and finds nothing, which leaves
    // only a note.
    a = analyseDvdTitle(inTitle("VTS_01_1.VOB"), workDir());
    EXPECT_TRUE(a.error.startsWith("vstrip.exe could not be started")) << a.error.toStdString();
}

// Parts named by number; the content of each file is its original name, to follow the moves.
class PartGapTest : public ::testing::Test {
  protected:
    // Creates the files and returns the path up to the part number, the form closePartGaps takes.
    // The base is upper case even when a name on disk is not.
    QString make(const QStringList& names) {
        for (const QString& name : names)
            write(m_dir.filePath(name), name.toUtf8());
        return m_dir.filePath("VTS_01");
    }
    // Pairs each present name with the name the file was created under, so a lost, swapped or
    // overwritten part shows up in the comparison.
    QStringList contents() const {
        QStringList found;
        for (const QString& name : filesIn(m_dir.path()))
            found << name + "=" + QString::fromUtf8(readAll(m_dir.filePath(name)));
        return found;
    }
    QTemporaryDir m_dir;
};

// Each part moves to the lowest free number, working upwards. With parts 1, 3 and 7, part 3
// becomes 2 and then part 7 becomes 3. Since a part only ever moves down into a gap, the order is
// kept and no other part is overwritten.
TEST_F(PartGapTest, PartsAfterAGapAreMovedUpInTheirOrder) {
    struct Case {
        QStringList onDisk;
        int count;
        QStringList after; // name=original name
    };
    // Two rows need care. A moved part takes its stem from the base passed in, so vts_01_4.Vob
    // becomes VTS_01_3.Vob and only its extension is unchanged. Without a part 1 that number still
    // counts as taken, so part 3 moves to 2 and the count is 2.
    const QList<Case> cases = {
        {{"VTS_01_1.VOB"}, 1, {"VTS_01_1.VOB=VTS_01_1.VOB"}},
        {{"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_4.VOB", "VTS_01_5.VOB"},
         4,
         {"VTS_01_1.VOB=VTS_01_1.VOB", "VTS_01_2.VOB=VTS_01_2.VOB", "VTS_01_3.VOB=VTS_01_4.VOB",
          "VTS_01_4.VOB=VTS_01_5.VOB"}},
        {{"VTS_01_1.VOB", "VTS_01_3.VOB", "VTS_01_7.VOB"},
         3,
         {"VTS_01_1.VOB=VTS_01_1.VOB", "VTS_01_2.VOB=VTS_01_3.VOB", "VTS_01_3.VOB=VTS_01_7.VOB"}},
        // Beyond part 20 nothing is counted or moved.
        {{"VTS_01_1.VOB", "VTS_01_3.VOB", "VTS_01_21.VOB"},
         2,
         {"VTS_01_1.VOB=VTS_01_1.VOB", "VTS_01_2.VOB=VTS_01_3.VOB", "VTS_01_21.VOB=VTS_01_21.VOB"}},
        // Either case is found; a moved part keeps the case of its extension.
        {{"VTS_01_1.VOB", "VTS_01_2.vob", "vts_01_4.Vob"},
         3,
         {"VTS_01_1.VOB=VTS_01_1.VOB", "VTS_01_2.vob=VTS_01_2.vob", "VTS_01_3.Vob=vts_01_4.Vob"}},
        // No first part: still one part.
        {{"VTS_01_3.VOB"}, 2, {"VTS_01_2.VOB=VTS_01_3.VOB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onDisk.join(' ').toStdString());
        // All cases share one folder, so the files of the case before must go or they would be
        // counted too.
        for (const QString& name : filesIn(m_dir.path()))
            QFile::remove(m_dir.filePath(name));
        // make runs first, as the argument, and the folder is read only after the moves are done.
        EXPECT_EQ(closePartGaps(make(c.onDisk)), c.count);
        EXPECT_EQ(contents(), c.after);
    }
}

// The base comes from an information file beside the part when there is one, and otherwise from
// the part's own name without its number and extension.
TEST(DvdTitleBaseTest, TitleInformationFilesAndTheCaseOfTheParts) {
    struct Case {
        const char* what;
        QStringList onDisk;
        QString source, base;
    };
    // In the third row vts_02 wins although the part given belongs to title 1. The last row shows
    // that only the file name is searched: the _1.vob inside the folder's name must not be cut.
    const QList<Case> cases = {
        {"no information file", {"VTS_01_1.VOB"}, "VTS_01_1.VOB", "VTS_01"},
        {"part named in lower case", {"vts_03_1.vob"}, "vts_03_1.vob", "vts_03"},
        {"the highest numbered information file wins",
         {"VTS_01_1.VOB", "vts_01_INFO.txt", "vts_02_INFO.txt"},
         "VTS_01_1.VOB",
         "vts_02"},
        {"two-digit title", {"VTS_12_1.VOB", "VTS_12_INFO.TXT"}, "VTS_12_1.VOB", "VTS_12"},
        {"information file of title 0", {"x_1.vob", "vts_00_INFO.txt"}, "x_1.vob", "vts_00"},
        {"folder named like a part",
         {"rips_1.vob.d/VTS_01_1.VOB"},
         "rips_1.vob.d/VTS_01_1.VOB",
         "rips_1.vob.d/VTS_01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (const QString& name : c.onDisk) {
            // One case has a folder in its name, which must exist before the file can be written.
            QDir().mkpath(QFileInfo(dir.filePath(name)).path());
            write(dir.filePath(name), "x");
        }
        EXPECT_EQ(dvdTitleBase(dir.filePath(c.source)), dir.filePath(c.base));
    }
}

// Only the first part leads to an IFO. An ending _1.vob, in either case, becomes _0.ifo; any other
// name, such as part 2, comes back unchanged. The same text inside a folder's name is left alone.
TEST(DvdTitleBaseTest, TheIfoIsNamedAfterTheEndOfThePartsName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/VTS_01_1.VOB", "/d/VTS_01_0.ifo"},
        {"/d/vts_01_1.vob", "/d/vts_01_0.ifo"},
        {"/d/rips_1.vob/VTS_01_1.VOB", "/d/rips_1.vob/VTS_01_0.ifo"},
        {"/d/VTS_01_2.VOB", "/d/VTS_01_2.VOB"},
    };
    for (const auto& [part, ifo] : cases)
        EXPECT_EQ(titleIfoPath(part), QString::fromUtf8(ifo)) << part;
}

TEST(DvdTitleListingTest, ReadsTheLinesTheAnalysisUses) {
    DvdTitleListing listing;
    // The result is the error message, so an empty string means success, and the listing is filled
    // through the second argument. Lines of no known kind are passed over.
    EXPECT_EQ(readTitleListing(
                  {"Video: MPEG2,720,480,NTSC,16:9", "Audio: Track 1 English,AC3,6,128",
                   "Audio: Track 2 English,DTS,6,136", "Audio: Track 3 Commentary,MPEG1,2,192",
                   "Subtitle: Track 1 English", "Subtitle: Track 2 French", "Duration: x:01:30:00",
                   "Duration: Program 2:00:10:05", "Chapter: Program 1 chapter 1 at 0:00:00",
                   "unrelated text"},
                  listing),
              QString());
    // Three audio lines go in and two come out: the DTS track is left out, and the others keep
    // their text after the label.
    EXPECT_EQ(listing.audioLines,
              QStringList({"Track 1 English,AC3,6,128", "Track 3 Commentary,MPEG1,2,192"}));
    EXPECT_EQ(listing.subtitleLines, QStringList({"Track 1 English", "Track 2 French"}));
    // The programs' times are added up: 1:30:00 is 5400 s and 0:10:05 is 605 s, together 6005.
    // What stands before the first colon, x or Program 2, is not part of the time.
    EXPECT_EQ(listing.durationSeconds, 6005);
    EXPECT_TRUE(listing.hasDuration);
    EXPECT_EQ(listing.videoComp, "MPEG2");
    EXPECT_EQ(listing.videoWidth, "720");
    EXPECT_EQ(listing.videoHeight, "480");
    // The rate follows from the standard named in the video line: NTSC gives 23.976, and PAL,
    // tried next, gives 25.000.
    EXPECT_EQ(listing.frameRate, "23.976");

    DvdTitleListing pal;
    readTitleListing({"Video: MPEG2,720,576,PAL,4:3"}, pal);
    EXPECT_EQ(pal.frameRate, "25.000");
    EXPECT_FALSE(pal.hasDuration);

    // A duration that is not a time stops the reading; what came before stays.
    DvdTitleListing bad;
    // The seconds of 30.5 are not a whole number, so the reading ends at the second line and the
    // third is never reached.
    const QString error = readTitleListing(
        {"Audio: Track 1,AC3,2,128", "Duration: Program 1:0:01:30.5", "Audio: Track 2,AC3,2,129"},
        bad);
    EXPECT_TRUE(error.contains("Duration: Program 1:0:01:30.5")) << error.toStdString();
    // Only the track ahead of the bad line is kept, and the duration stays at 0.
    EXPECT_EQ(bad.audioLines, QStringList{"Track 1,AC3,2,128"});
    EXPECT_EQ(bad.durationSeconds, 0);

    // Figures no title has (the fuzzer's: the hours overflowed when counted in seconds), or
    // below zero, are not a time either.
    for (const char* line : {"Duration: Program 2:1222222222222222222:00:00",
                             "Duration: Program 2:0:0:-5", "Duration: Program 2:0:-1:00"}) {
        // A fresh listing for each line, so that hasDuration can only come from the line being
        // tried. The hours of the first one times 3600 would pass 4 * 10^21, far beyond a 64-bit
        // integer.
        DvdTitleListing huge;
        EXPECT_FALSE(readTitleListing({line}, huge).isEmpty()) << line;
        EXPECT_FALSE(huge.hasDuration) << line;
    }
}

TEST(DvdAudioChoiceTest, StreamNumberFormatAndChannelsOfTheChosenLine) {
    const QStringList lines = {"Track 1 English,AC3,6,128", "Track 2,MPEG1,2,192",
                               "Track 3,MPEG1,2,193", "Track 4,LPCM,2,160"};
    // The columns are the chosen index, the substream, the format and the channels. AC3 and LPCM
    // keep the number in their line, while MPEG1 streams are counted from 192, so 192 becomes 0
    // and 193 becomes 1.
    const QList<QList<QString>> cases = {{"0", "128", "AC3", "6"},
                                         {"1", "0", "MPEG1", "2"},
                                         {"2", "1", "MPEG1", "2"},
                                         {"3", "160", "LPCM", "2"}};
    for (const QList<QString>& c : cases) {
        const DvdAudioChoice choice = dvdAudioChoice(lines, c[0].toInt());
        EXPECT_EQ(choice.substream, c[1]);
        EXPECT_EQ(choice.formatTag, c[2]);
        EXPECT_EQ(choice.channels, c[3]);
        EXPECT_EQ(choice.audioStreams, "4");
    }

    // Counts the questions and gives back a settable answer, which is empty at first, as when the
    // user chooses nothing.
    struct Counting : DvdStreamQuestions {
        int asked = 0;
        std::optional<int> answer;
        std::optional<int> chooseAudioStream(const QStringList&) override {
            ++asked;
            return answer;
        }
    } questions;
    // With no stream to offer, the user is not asked at all.
    EXPECT_FALSE(askDvdAudioStream({}, questions));
    EXPECT_EQ(questions.asked, 0);
    EXPECT_FALSE(askDvdAudioStream(lines, questions));
    // Only 0 to 3 are valid for four lines. An index outside the list counts as no choice and is
    // not used to read a line.
    questions.answer = 7;
    EXPECT_FALSE(askDvdAudioStream(lines, questions));
    // Both calls with lines did ask, so their empty results come from the answers and not from a
    // skipped question.
    EXPECT_EQ(questions.asked, 2);
}

TEST(ChapterFileTest, NameAndLinesBesideTheOutput) {
    // Just the last extension is replaced, and only .avi or .ogm in either case: a.avi.ogm keeps
    // its inner .avi. Folders that carry such an ending are not changed.
    const std::pair<const char*, const char*> names[] = {
        {"/v/Film_PocketPC.AVI", "/v/Film_PocketPC.chap"},
        {"/v/Film.ogm", "/v/Film.chap"},
        {"/home/u/Films.avi/clip.avi", "/home/u/Films.avi/clip.chap"},
        {"/m/x.ogm.d/a.ogm", "/m/x.ogm.d/a.chap"},
        {"/m/a.avi.ogm", "/m/a.avi.chap"},
        {"/m/a.ogm.avi", "/m/a.ogm.chap"},
        // No chapter file of its own: the output's name itself.
        {"/m/x.avi.d/film.mkv", "/m/x.avi.d/film.mkv"},
        {"/m/x.avi.d/film", "/m/x.avi.d/film"},
    };
    for (const auto& [output, chapters] : names)
        EXPECT_EQ(chapterFilePath(output), QString::fromUtf8(chapters)) << output;
    // The seconds are turned into milliseconds, 312 to 312000, and the name goes inside the
    // quotes.
    EXPECT_EQ(chapterLine("312", "Chapter 2"),
              "VirtualDub.video.AddChapter(312000,1,\"Chapter 2\");");

    // An output without ".avi" or ".ogm" is never overwritten as its own chapter file.
    QTemporaryDir dir;
    const QString output = dir.filePath("film.mkv");
    write(output, "video");
    // For film.mkv the chapter path equals the output path, so the function must refuse and return
    // false before it opens the file, or the video would be lost.
    EXPECT_FALSE(writeChapterFile(output, {chapterLine("0", "Chapter 1")}));
    EXPECT_EQ(readAll(output), "video");
}

TEST(DvdTitleInfoTest, ChapterSectionsEndAtTheFirstLineWithoutChapter) {
    DvdTitleInfo info;
    // The single letters are padding that puts the name on the fifth line and the frame count on
    // the seventh.
    info.lines = {"a",
                  "b",
                  "c",
                  "d",
                  "Name: Film",
                  "f",
                  "Frames: 150000",
                  "Chap#=Second",
                  "Chapter 1=0",
                  "Chapter 2=312",
                  "Other=5",
                  "Chapter 3=400",
                  "Chap#=Second",
                  "Chapter 9=900"};
    EXPECT_EQ(info.name(), "Film");
    EXPECT_EQ(info.frames(), "150000");
    // A Chap# line opens a section and Other=5 closes the first one, so Chapter 3 behind it is
    // skipped. The second Chap# line opens a new section, and its Chapter 9 is added to the same
    // list.
    EXPECT_EQ(info.chapterLines(),
              QStringList({chapterLine("0", "Chapter 1"), chapterLine("312", "Chapter 2"),
                           chapterLine("900", "Chapter 9")}));
}

} // namespace
} // namespace vireo
