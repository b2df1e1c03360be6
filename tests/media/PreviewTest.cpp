// The preview's task and the list put aside for it, on clips and a DVD title made at test time;
// the subtitle button's choices.

#include "task/Preview.h"
#include "media/EnumVid.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"
#include "task/SourceAnalysis.h"
#include "task/SourceSelection.h"
#include "task/SubtitleButton.h"
#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/DvdFixture.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vireo {
namespace {

struct Answers : SourceQuestions {
    bool useSubtitleFile(const QString&) override { return false; }
    std::optional<int> chooseAudioStream(const QStringList&) override { return 0; }
    void warnExistingOutput(const QString&) override {}
};

// Chance at one end or the other of its range.
std::function<int(int)> lowest() {
    return [](int) { return 0; };
}
std::function<int(int)> highest() {
    return [](int n) { return n > 0 ? n - 1 : 0; };
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(PreviewChance, CutStartAndTitleFileStayInTheirRanges) {
    // From a tenth of the duration to 72 % (a file) or 60 % (a DVD title file).
    const struct {
        int duration;
        bool dvd;
        int first, last;
    } starts[] = {{60, false, 6, 42}, {60, true, 6, 35}, {3600, false, 360, 2609},
                  {5, false, 0, 2},   {0, false, 0, 0},  {0, true, 0, 0}};
    for (const auto& c : starts) {
        SCOPED_TRACE(testing::Message() << c.duration << (c.dvd ? " dvd" : " file"));
        EXPECT_EQ(previewCutStart(c.duration, c.dvd, lowest()), c.first);
        EXPECT_EQ(previewCutStart(c.duration, c.dvd, highest()), c.last);
    }
    // A title of more than 3 files never previews its last; a smaller one any of its files.
    const struct {
        int files, first, last;
    } titles[] = {{5, 1, 4}, {4, 1, 3}, {3, 1, 3}, {1, 1, 1}};
    for (const auto& c : titles) {
        EXPECT_EQ(previewTitleFile(c.files, lowest()), c.first) << c.files;
        EXPECT_EQ(previewTitleFile(c.files, highest()), c.last) << c.files;
    }
}

TEST(PreviewChance, TheClockSeededDrawStaysInRange) {
    const PreviewDraw draw = defaultPreviewDraw();
    for (int i = 0; i < 200; ++i) {
        const int start = previewCutStart(60, false, draw.random);
        ASSERT_GE(start, 6);
        ASSERT_LE(start, 42);
    }
    EXPECT_EQ(draw.random(0), 0);
    EXPECT_FALSE(draw.durationSeconds("/nonexistent/clip.avi").has_value());
}

TEST(PreviewFile, TheFirstOfTheThreeNamesThatExists) {
    QTemporaryDir dir;
    const QString output = dir.filePath("film.avi");
    const QString remuxed = dir.filePath("film_PocketPC.avi");
    const QString underscored = dir.filePath("film_.avi");
    EXPECT_EQ(previewFileToPlay(output, "PDA"), QString());
    ASSERT_TRUE(writeBytes(underscored, "x"));
    EXPECT_EQ(previewFileToPlay(output, "PDA"), underscored);
    ASSERT_TRUE(writeBytes(remuxed, "x"));
    EXPECT_EQ(previewFileToPlay(output, "PDA"), remuxed);
    ASSERT_TRUE(writeBytes(output, "x"));
    EXPECT_EQ(previewFileToPlay(output, "PDA"), output);
    // A name with the device's short name in any case: removed, then put back before ".avi".
    EXPECT_EQ(previewFileToPlay(dir.filePath("film_pocketpc.AVI"), "PDA"), remuxed);
}

class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.setDevice("PDA");
        settings.setOrientation("Normal");
        settings.applyDeviceUpdate();
        work = dir.filePath("work") + u'/';
        QDir().mkpath(work);
    }

    // Two tasks already queued, their display lines as "add to list" writes them.
    void queueTwo() {
        TaskValues v;
        list.add(makePlainRecord("/in/a.avi", "/out/a_PocketPC.avi", v));
        v.videoQuality = "20";
        list.add(makePlainRecord("/in/b.avi", "/out/b_PocketPC.avi", v));
    }

    QTemporaryDir dir;
    QString work;
    SettingsModel settings;
    NextTask task{settings};
    TaskList list;
    Answers answers;
};

TEST_F(PreviewTest, TenSecondsOfTheSourceUnderItsOutputNameThenTheListComesBack) {
    const QString source = dir.filePath("clip.avi");
    ASSERT_TRUE(
        test::ffmpeg(test::testSource("320x240", 30, 440) +
                     QStringList{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", source}));
    ASSERT_TRUE(chooseSources(task, {source}, work, answers).opened);
    task.crop = {320, 200, 0, 20};
    queueTwo();
    const QList<TaskRecord> records = list.records();
    const QStringList display = list.displayLines();
    // An interrupted run's list in the working directory comes back byte for byte.
    const QString listFile = work + tools::kListFileName;
    ASSERT_TRUE(writeBytes(listFile, "left,over\r\n"));

    PreviewDraw draw = defaultPreviewDraw(); // the real probe
    draw.random = highest();
    Preview preview;
    ASSERT_EQ(preview.begin(task, list, work, draw), Preview::Start::Queued);
    EXPECT_TRUE(preview.active());
    ASSERT_EQ(list.size(), 1);
    const TaskRecord& r = list.records().first();
    EXPECT_EQ(r.toLine(), preview.record().toLine());
    EXPECT_FALSE(r.isDvd());
    EXPECT_EQ(r.sourcePath(), source);
    EXPECT_EQ(r.outputPath(), task.outputField);
    EXPECT_EQ(r.duration(), "1000");
    EXPECT_EQ(r.cutStart(), "21"); // 30 s: 3 + (29 × 10) div 16
    EXPECT_EQ(r.cutLength(), "10");
    EXPECT_EQ(r.frameRate(), "25.000");
    EXPECT_EQ(r.fourCC(), task.FourCC);
    EXPECT_EQ(r.crop(), "320:200:0:20");
    // What "add to list" makes of the same values, but for duration and cut.
    TaskList added;
    ASSERT_EQ(addToList(added, task.addRequest(nullptr)).result, AddOutcome::Result::Added);
    const TaskRecord& a = added.records().first();
    EXPECT_EQ(r.size, a.size);
    for (int field : {1, 2, 3, 4, 5, 9, 10, 11, 12, 15})
        EXPECT_EQ(r.value(field), a.value(field)) << "sub-field " << field;
    EXPECT_EQ(preview.savedList().displayLines(), display);

    // The run ends: it deleted the list file.
    QFile::remove(listFile);
    preview.end(task, list);
    EXPECT_FALSE(preview.active());
    EXPECT_EQ(list.displayLines(), display);
    ASSERT_EQ(list.size(), records.size());
    for (int i = 0; i < records.size(); ++i)
        EXPECT_EQ(list.records()[i].toLine(), records[i].toLine());
    EXPECT_EQ(bytesOf(listFile), "left,over\r\n");

    // Without a list file before, none is left after (a stopped preview leaves its own).
    QFile::remove(listFile);
    ASSERT_EQ(preview.begin(task, list, work, draw), Preview::Start::Queued);
    ASSERT_TRUE(writeBytes(listFile, preview.record().toLine().toUtf8() + "\r\n"));
    preview.end(task, list);
    EXPECT_FALSE(QFile::exists(listFile));
    EXPECT_EQ(list.displayLines(), display);
}

TEST_F(PreviewTest, AnUnreadableSourceCountsAsAMinuteAndAnEmptyOneIsRefused) {
    queueTwo();
    const QStringList display = list.displayLines();
    Preview preview;
    PreviewDraw draw{lowest(), [](const QString&) { return std::nullopt; }};
    EXPECT_EQ(preview.begin(task, list, work, draw), Preview::Start::EmptyField);
    EXPECT_FALSE(preview.active());
    EXPECT_EQ(list.displayLines(), display);

    task.sourceField = dir.filePath("gone.avi");
    task.setOutputField(dir.filePath("gone_PocketPC.avi"));
    for (const auto& [random, start] : {std::pair(lowest(), "6"), std::pair(highest(), "42")}) {
        draw.random = random;
        ASSERT_EQ(preview.begin(task, list, work, draw), Preview::Start::Queued);
        EXPECT_EQ(list.records().first().cutStart(), start);
        preview.end(task, list);
    }
    // A path a record cannot give back is refused as "add to list" refuses it.
    task.sourceField = dir.filePath("a_comma_b.avi");
    EXPECT_EQ(preview.begin(task, list, work, draw), Preview::Start::NotStorable);
    EXPECT_EQ(list.displayLines(), display);
}

TEST_F(PreviewTest, ADvdTitleIsPreviewedAsOneOfItsFilesThenDvdModeReturns) {
    ASSERT_TRUE(test::dvdFixture().failure.isEmpty()) << test::dvdFixture().failure.toStdString();
    const QString title = dir.filePath("title");
    ASSERT_TRUE(test::installLister(work));
    ASSERT_TRUE(test::copyTitleSet(title, [](const QString& name) { return name; }));
    ASSERT_TRUE(chooseSources(task, {QDir(title).filePath("VTS_01_1.VOB")}, work, answers).opened);
    ASSERT_TRUE(task.modeDVD);
    const QString stream = task.dvd.audioStream;

    Preview preview;
    PreviewDraw draw = defaultPreviewDraw();
    draw.random = highest();
    ASSERT_EQ(preview.begin(task, list, work, draw), Preview::Start::Queued);
    EXPECT_FALSE(task.modeDVD) << "encoded as a plain file";
    const TaskRecord& r = list.records().first();
    EXPECT_FALSE(r.isDvd());
    EXPECT_EQ(r.sourcePath(), QDir(title).filePath("VTS_01_1.VOB")); // the name on disk
    EXPECT_EQ(r.outputPath(), task.outputField);
    EXPECT_EQ(r.frameRate(), "25.000");
    EXPECT_EQ(r.fourCC(), "VOB");
    EXPECT_EQ(r.audioStream(), stream);
    EXPECT_EQ(r.cutStart(), "1"); // 3 s: 0 + 2 div 2
    EXPECT_EQ(r.cutLength(), "10");
    preview.end(task, list);
    EXPECT_TRUE(task.modeDVD);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(PreviewTest, TheSubtitleButtonOffersStreamsOrAFileAndACancelKeepsTheChoice) {
    task.sub = " -sub \"/s/film.srt\" ";
    task.subtitleHint = "/s/film.srt";
    EXPECT_EQ(subtitleButtonPressed(task), SubtitleOffer::FileDialog);
    subtitleDialogCancelled(task);
    EXPECT_EQ(task.sub, " -sub \"/s/film.srt\" ");
    EXPECT_EQ(task.subtitleHint, QString()); // the button says "choose" again
    ASSERT_TRUE(chooseSubtitleFile(task, "D:\\s\\film.srt"));
    EXPECT_EQ(task.sub, " -sub \"D:\\s\\film.srt\" ");
    EXPECT_EQ(task.subtitleHint, "D:\\s\\film.srt");
    // Outside DVD mode the chooser's subtitle Apply has no stream to burn.
    EXPECT_TRUE(applyDvdSubtitleChoice(task, 0));
    EXPECT_EQ(task.sub, QString());

    task.modeDVD = true;
    task.sourceField = "/dvd/VTS_01_1.VOB";
    task.sub = " ";
    task.subtitleChoices = {"Track 1 German", "Track 2 French", "Track 3 English"};
    EXPECT_EQ(subtitleButtonPressed(task), SubtitleOffer::DvdStreams);
    EXPECT_EQ(task.sub, " ");
    ASSERT_TRUE(applyDvdSubtitleChoice(task, 2));
    EXPECT_EQ(task.sub, " -ifo \"/dvd/VTS_01_0.ifo\" -sid 2");
    task.subtitleChoices.clear();
    EXPECT_EQ(subtitleButtonPressed(task), SubtitleOffer::Nothing);
    EXPECT_EQ(task.sub, QString());
}

} // namespace
} // namespace vireo
