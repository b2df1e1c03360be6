/*
 * Takes encoding tasks from the add request to the saved list and back. A record is one line of
 * comma-separated fields, with the encoding values joined by "-" inside the third, so text holding
 * a separator is stored with words such as _comma_ in its place. The tests build records, parse
 * their lines again, number them with the percentage of the whole run reached at the end of each,
 * and remove or take them from a list that keeps its display lines apart from its records. The
 * last tests cover the checks that addToList makes before it stores anything.
 */
#include "pipeline/TaskList.h"
#include "task/AddToList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

// Only the source and the duration vary; the output is the same for each record, which is why the
// display lines further down all end in a_PocketPC.avi.
TaskRecord plainWithDuration(qint64 seconds, const QString& source = "/v/a.avi") {
    TaskValues v;
    v.durationSeconds = seconds;
    return makePlainRecord(source, "/v/a_PocketPC.avi", v);
}

QStringList endPercents(const QList<TaskRecord>& records) {
    QStringList out;
    for (const TaskRecord& r : records)
        out << r.endPercent;
    return out;
}

// A request that is accepted as it stands: 60000 ms become a duration of "60". The tests then
// change single members to reach one refusal or adjustment at a time.
AddRequest oneSource(const QString& source, const QString& output) {
    AddRequest r;
    r.sourceField = source;
    r.outputField = output;
    r.sources = {source};
    r.outputs = {output};
    r.device = "PDA";
    r.vidsizeMs = 60000;
    return r;
}

} // namespace

// The values are chosen to contain the separators themselves. In a path "," and ";" are replaced
// but "-" stays, as c-d shows; in the subtitle option and the crop "-" is replaced too, because it
// separates the values there.
TEST(TaskRecord, PlainRecordRoundTripsEveryField) {
    TaskValues v;
    v.subtitleOption = "-sub \"/s/x-y,z;w.srt\"";
    v.crop = "704:560:8:-2";
    v.cutStart = "60";
    v.cutLength = "30";
    v.audioStream = "2";
    v.durationSeconds = 5400;
    const TaskRecord r = makePlainRecord("/v/a,b;c-d.avi", "/o/out,1.avi", v);
    const TaskRecord back = TaskRecord::parse(r.toLine());
    ASSERT_TRUE(TaskRecord::isTaskRecord(r.toLine())) << r.toLine().toStdString();
    EXPECT_FALSE(back.isDvd());
    EXPECT_EQ(back.sourcePath(), "/v/a,b;c-d.avi");
    EXPECT_EQ(back.outputPath(), "/o/out,1.avi");
    // The member source holds the stored spelling, while sourcePath() gives the real path back.
    // subtitleOption() and crop() return the stored spelling, so a caller has to undo the escapes
    // itself.
    EXPECT_EQ(back.source, "/v/a_comma_b_ptvirg_c-d.avi");
    EXPECT_EQ(back.subtitleOption(), "_minus_sub \"/s/x_minus_y_comma_z_ptvirg_w.srt\"");
    EXPECT_EQ(back.crop(), "704:560:8:_minus_2");
    EXPECT_EQ(back.duration(), "5400");
    EXPECT_EQ(back.audioStream(), "2");
    EXPECT_EQ(back.cutStart(), "60");
    EXPECT_EQ(back.cutLength(), "30");
    EXPECT_EQ(back.contrast(), "0");
    EXPECT_EQ(back.colour(), "36");
    EXPECT_EQ(back.size, "320x240");
    EXPECT_EQ(back.toLine(), r.toLine());
}

TEST(TaskRecord, DvdRecordByName) {
    TaskValues v;
    v.volume = "60";
    v.contrast = "5";
    const TaskRecord r = makeDvdRecord({3, "129", "/dvd/VIDEO_TS/VTS_01"}, "/o/t.avi", v);
    // For a DVD the first field is itself three parts split by ";": the VOB count, the audio
    // stream and the title base. Of the ten values between the dashes, the seventh is the volume
    // 60, the ninth the crop and the tenth the contrast 5. An unset crop is a single space, not an
    // empty text.
    EXPECT_EQ(r.toLine(),
              "3;129;/dvd/VIDEO_TS/VTS_01,/o/t.avi,12-22050-24- -Mono-1000-60-36- -5,320x240,6");
    ASSERT_TRUE(TaskRecord::isTaskRecord(r.toLine()));
    EXPECT_TRUE(r.isDvd());
    EXPECT_EQ(r.vobCount(), 3);
    EXPECT_EQ(r.audioStream(), "129");
    EXPECT_EQ(r.titleBase(), "/dvd/VIDEO_TS/VTS_01");
    EXPECT_EQ(r.volume(), "60");
    EXPECT_EQ(r.crop(), " ");
    EXPECT_EQ(r.contrast(), "5");
    // The DVD line has no place for these two values, so they read as empty instead of failing.
    EXPECT_EQ(r.frameRate(), "");
    EXPECT_EQ(r.cutStart(), "");
}

TEST(TaskRecord, AnyBytesParseWithoutHarm) {
    const char* junk[] = {"",
                          ",,,,",
                          "a",
                          "a,b,c,d,e",
                          "\xff\xfe\x00garbage",
                          ";;;,x,1-2,3x4,5",
                          "a,b,1-2-3-4-5-6-7-8-9-10-11-12-13-14-15,320x240,6,100,extra"};
    for (const char* line : junk) {
        const TaskRecord r = TaskRecord::parse(QString::fromLatin1(line));
        // Parsing accepts any text, and isTaskRecord alone decides whether it is a task. The calls
        // after it only have to return.
        EXPECT_FALSE(TaskRecord::isTaskRecord(QString::fromLatin1(line))) << line;
        (void)r.toLine();
        (void)r.vobCount();
    }
    // About a million commas, so as many empty fields: a huge line has to be refused like a short
    // one.
    const QString bigLine(1 << 20, QChar(','));
    EXPECT_FALSE(TaskRecord::isTaskRecord(bigLine));
}

TEST(TaskList, NumberingByDuration) {
    struct Case {
        QList<qint64> durations;
        QStringList expected;
    };
    // Each percentage is the running sum of durations over the total, cut to a whole number: 60 of
    // 240 gives 25, and 20 of 30 gives 66, not 67. With a total of 0 the tasks count equally, so
    // four of them step by 25.
    const Case cases[] = {
        {{60, 180}, {"25", "100"}},
        {{10, 10, 10}, {"33", "66", "100"}},
        {{42}, {"100"}},
        {{0, 0, 0, 0}, {"25", "50", "75", "100"}}, // a hand-made list adding up to nothing
    };
    for (const Case& c : cases) {
        QList<TaskRecord> records;
        for (qint64 d : c.durations)
            records << plainWithDuration(d);
        records.first().endPercent = "7"; // a field 6 of an earlier run is replaced
        numberTasks(records);
        EXPECT_EQ(endPercents(records), c.expected);
        EXPECT_TRUE(TaskRecord::isTaskRecord(records.first().toLine()));
    }
}

TEST(TaskList, RemoveSelectsTheLineBefore) {
    TaskList list;
    for (int i = 0; i < 4; ++i)
        list.add(plainWithDuration(10, QString("/v/%1,x.avi").arg(i)));
    EXPECT_EQ(list.displayLines().first(), "0,x.avi  ---->  a_PocketPC.avi");
    // Returns the line to select next, here the one before the removed line. Records 0, 1 and 3
    // remain.
    EXPECT_EQ(list.removeLine(2), 1);
    EXPECT_EQ(list.size(), 3);
    // Rebuilt from the records: whole fields, escapes included.
    EXPECT_EQ(list.displayLines()[2], "/v/3_comma_x.avi  ---->  /v/a_PocketPC.avi");
    EXPECT_EQ(list.removeLine(0), -1);
    EXPECT_EQ(list.removeLine(7), -1);
    EXPECT_EQ(list.size(), 2);

    // Both forms of takeFirst take a record out, as the empty list below shows. With true the
    // display keeps its two lines; with false it loses one.
    const TaskRecord first = list.takeFirst(true);
    EXPECT_EQ(first.sourcePath(), "/v/1,x.avi");
    EXPECT_EQ(list.displayLines().size(), 2); // a preview leaves the display alone
    list.takeFirst(false);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.displayLines().size(), 1);
    list.reset();
    EXPECT_TRUE(list.displayLines().isEmpty());
}

TEST(TaskList, ListFileRoundTripAndBadLinesReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pocketTaches.txt");
    QList<TaskRecord> records{plainWithDuration(60, "/v/é,1.avi"), plainWithDuration(180)};
    numberTasks(records);
    ASSERT_TRUE(writeListFile(path, records));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 2);
    // Durations 60 and 180 are numbered 25 and 100, so the last record ends in 100.
    EXPECT_TRUE(bytes.endsWith(",100\r\n"));

    const ListLoadResult loaded = readListFile(path);
    ASSERT_EQ(loaded.records.size(), 2);
    EXPECT_EQ(loaded.records[0].sourcePath(), "/v/é,1.avi");
    EXPECT_TRUE(loaded.rejectedLines.isEmpty());

    const ListLoadResult mixed =
        parseListText(records[0].toLine() + "\r\nnot a task\r\n\r\n" +
                      QString::fromLatin1("\x01\x02,,\xff") + "\n" + records[1].toLine());
    EXPECT_EQ(mixed.records.size(), 2);
    EXPECT_EQ(mixed.rejectedLines, (QList<int>{2, 4}));
    EXPECT_FALSE(readListFile(dir.filePath("missing.vireo")).opened);
}

TEST(AddToList, AddsOneRecordPerSourceWithEscapes) {
    TaskList list;
    AddRequest r = oneSource("/v/a,b.avi", "/o/a,b_PocketPC.avi");
    r.sources << "/v/c;d.avi";
    r.outputs << "/o/c;d_PocketPC.avi";
    r.values.subtitleOption = "-sub \"/v/a-b.srt\"";
    r.estimateMb = 10;
    // An estimate of 10 MB needs a tenth more, 11 MB, so this is just enough room.
    r.freeSpaceMb = [](const QString&) { return qint64(11); };
    const AddOutcome out = addToList(list, r);
    ASSERT_EQ(out.result, AddOutcome::Result::Added);
    EXPECT_EQ(out.added, 2);
    EXPECT_EQ(list.displayLines(), (QStringList{"a,b.avi  ---->  a,b_PocketPC.avi",
                                                "c;d.avi  ---->  c;d_PocketPC.avi"}));
    EXPECT_EQ(list.records()[0].subtitleOption(), "_minus_sub \"/v/a_minus_b.srt\"");
    const TaskRecord second = list.records()[1];
    EXPECT_EQ(second.source, "/v/c_ptvirg_d.avi");
    // The first film's subtitles are not burnt into the second.
    EXPECT_EQ(second.subtitleOption(), " ");
    EXPECT_EQ(second.duration(), "60");
    EXPECT_EQ(second.size, "320x240");
    EXPECT_EQ(second.crop(), " ");
}

TEST(AddToList, RefusalsAndAdjustments) {
    TaskList list;
    EXPECT_EQ(addToList(list, oneSource("", "/o/x.avi")).result, AddOutcome::Result::EmptyField);

    AddRequest space = oneSource("/v/a.avi", "/o/a.avi");
    space.estimateMb = 100;
    space.freeSpaceMb = [](const QString&) { return qint64(109); };
    const AddOutcome refused = addToList(list, space);
    EXPECT_EQ(refused.result, AddOutcome::Result::NotEnoughSpace);
    EXPECT_EQ(refused.freeMb, 109);
    // 100 MB plus a tenth is 110, one more than is free.
    EXPECT_EQ(refused.neededMb, 110);
    // 4.4 MB needed with 4 whole megabytes free: the message must not read "4" against "4".
    space.estimateMb = 4;
    space.freeSpaceMb = [](const QString&) { return qint64(4); };
    EXPECT_EQ(addToList(list, space).neededMb, 5);
    // A re-muxing device has the encoded file and its copy on the disk at once.
    space.device = "Archos AV300 series";
    space.freeSpaceMb = [](const QString&) { return qint64(8); };
    // Two copies of 4 MB plus a tenth make 8.8, rounded up to 9.
    EXPECT_EQ(addToList(list, space).neededMb, 9);

    // A path that already contains an escape word would be read back with the separator in its
    // place, and a line break would cut the record in two. Such paths are refused and handed back
    // in badPath.
    for (const char* bad : {"/v/a_comma_b.avi", "/v/x_minus_.avi", "/v/line\nbreak.avi"}) {
        const AddOutcome out = addToList(list, oneSource(bad, "/o/a.avi"));
        EXPECT_EQ(out.result, AddOutcome::Result::NotStorable) << bad;
        EXPECT_EQ(out.badPath, bad);
    }
    EXPECT_TRUE(list.isEmpty());

    AddRequest archos = oneSource("/v/a.avi", "/o/a.avi");
    archos.device = "Archos JBMM10/20 series";
    archos.vidL = "360";
    archos.vidH = "264";
    archos.vidsizeMs = 400; // under a second
    archos.cropAvailable = true;
    archos.crop = {704, 560, 8, -2};
    const AddOutcome rounded = addToList(list, archos);
    // For this device both sides go up to a multiple of 16: 360 lies between 352 and 368, and 264
    // between 256 and 272. The record gets the adjusted size as well.
    EXPECT_EQ(rounded.vidL, "368");
    EXPECT_EQ(rounded.hauteur, "272");
    EXPECT_EQ(list.records().last().size, "368x272");
    EXPECT_EQ(list.records().last().duration(), "1000");
    EXPECT_EQ(list.records().last().crop(), "704:560:8:_minus_2");

    AddRequest dvd = oneSource("/dvd/VTS_01_1.VOB", "/o/t.avi");
    dvd.dvdMode = true;
    dvd.dvd = {2, "128", "/dvd/VTS_01"};
    ASSERT_EQ(addToList(list, dvd).result, AddOutcome::Result::Added);
    // The displayed name comes from the title base with "_1.vob" added, so it is in lower case
    // although the source field says ".VOB".
    EXPECT_EQ(list.displayLines().last(), "VTS_01_1.vob  ---->  t.avi");
    EXPECT_TRUE(list.records().last().isDvd());
}
