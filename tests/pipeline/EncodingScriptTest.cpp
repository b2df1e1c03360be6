/*
 * Builds the shell script of one encoding task and checks it line by line, then runs such scripts
 * through the real shell. A record and a context go through assembleEncoderOptions and planScript
 * into buildEncodingScript, which returns the lines in running order; prepareTaskStart writes
 * those of a list's first task to temp.sh. The asserted indices fix that order, so a line added to
 * one step shifts the steps after it. The states in the LauMin.exe lines are percentages of the
 * whole run, not of one task.
 */
#include "pipeline/EncodingScript.h"
#include "pipeline/SubtitleOption.h"
#include "pipeline/TaskStart.h"
#include "vocabulary/FieldHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

// endPercent is the point of the whole run at which this task ends, held as text. With a start
// state of 0, a value of 33 makes a task that covers 0 to 33 %.
TaskRecord plain(int jeune, const QString& source = "/v/clip.avi",
                 const QString& output = "/o/clip_PocketPC.avi") {
    TaskRecord r = makePlainRecord(source, output, TaskValues{});
    r.endPercent = QString::number(jeune);
    return r;
}

// Options and plan come from the same record and context, so they agree on the passes. startState
// is the percentage at which the task before this one ended.
QStringList script(const TaskRecord& r, const EncodeContext& c, bool preview = false,
                   int startState = 0) {
    return buildEncodingScript(r, assembleEncoderOptions(r, c),
                               planScript(r, c, preview, startState));
}

EncodeContext on(const char* device, std::initializer_list<Switch> switches = {}) {
    EncodeContext c;
    c.device = device;
    for (Switch s : switches)
        c.switches.set(s, true);
    return c;
}

const QString kBlank = "echo \" \" >> 1.txt 2>> 2.txt";

} // namespace

TEST(EncodingScript, SinglePassForPdaHasTenLines) {
    const QStringList lines = script(plain(100), on("PDA"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "./LauMin.exe 100 1 \"Encoding streams\"");
    EXPECT_TRUE(lines[1].startsWith("./mencoder.exe \"/v/clip.avi\"    -srate 22050"));
    EXPECT_TRUE(lines[1].endsWith(" -o \"/o/clip_PocketPC.avi\" >> 1.txt 2>> 2.txt"));
    EXPECT_EQ(lines[2], kBlank);
    EXPECT_EQ(lines[4], "echo \"" + QString(74, '=') + "\" >> 1.txt 2>> 2.txt");
    EXPECT_EQ(lines[5], "echo \"" + QString(74, '+') + "\" >> 1.txt 2>> 2.txt");
    // Step number 5 in place of 1 marks the end of the task; the label is then the output path,
    // not a step title.
    EXPECT_EQ(lines[9], "./LauMin.exe 100 5 \"/o/clip_PocketPC.avi\"");
}

TEST(EncodingScript, TwoPassesAndStateValues) {
    const QStringList lines = script(plain(100), on("PDA", {Switch::TwoPass}));
    // Pass 1 takes eight lines (0 to 7) and pass 2 the ten of a single-pass script, so the second
    // pass starts at index 8.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], "./LauMin.exe 40 1 \"Encoding PASS 1\"");
    EXPECT_TRUE(lines[1].contains(":vpass=1 "));
    EXPECT_EQ(lines[7], "./LauMin.exe VDub \"/o/clip_PocketPC.avi\"");
    EXPECT_EQ(lines[8], "./LauMin.exe 100 1 \"Encoding PASS 2\"");
    EXPECT_TRUE(lines[9].endsWith("\"/o/clip_PocketPC.avi\">> 1.txt 2>> 2.txt"));

    // Pass 1 ends at 40 % of the task's share, rounded down: 33 * 0.40 = 13.2 gives 13.
    // lastPassState takes 92 % in the same way: 33 * 0.92 = 30.36 gives 30.
    EXPECT_EQ(script(plain(33), on("PDA", {Switch::TwoPass}))[0],
              "./LauMin.exe 13 1 \"Encoding PASS 1\"");
    EXPECT_EQ(pass1State(0, 100), 40);
    EXPECT_EQ(lastPassState(0, 100), 92);
    EXPECT_EQ(lastPassState(0, 33), 30);
    // A later task's states lie within its own share of the run, never below where the task
    // before it ended (48 %): 48 to 52 in its first pass, then to 59.
    const QStringList later = script(plain(59), on("PDA", {Switch::TwoPass}), false, 48);
    // The share is 59 - 48 = 11, and 40 % of it is 4.4, so pass 1 ends at 48 + 4 = 52. No
    // container step follows on a PDA, so pass 2 runs to the task's own end.
    EXPECT_EQ(later[0], "./LauMin.exe 52 1 \"Encoding PASS 1\"");
    EXPECT_EQ(later[8], "./LauMin.exe 59 1 \"Encoding PASS 2\"");
    // 97 + 3 * 0.92 = 99.76 is rounded down, which leaves one percent for a container step even in
    // a share this small.
    EXPECT_EQ(lastPassState(97, 100), 99);
    // Video copy always runs in one pass.
    EXPECT_EQ(script(plain(100), on("PDA", {Switch::TwoPass, Switch::VideoCopy})).size(), 10);
}

TEST(EncodingScript, RemuxDevicesEndWithTheContainerStep) {
    const QStringList lines =
        script(plain(100, "/v/c.avi", "/o/c_H340.AVI"), on("iRiver H340", {Switch::TwoPass}));
    EXPECT_EQ(lines[0], "./LauMin.exe 40 1 \"Encoding PASS 1\"");
    // With a container step to come, the last pass stops at 92; on the PDA the same pass goes to
    // 100.
    EXPECT_EQ(lines[8], "./LauMin.exe 92 1 \"Encoding PASS 2\"");
    EXPECT_EQ(lines[10], "./LauMin.exe 100 1 \"AVI container creation\"");
    // Both streams are copied without a second encoding. The copy needs a name of its own, since
    // its input is still being read while it is written.
    EXPECT_EQ(lines[11], "./mencoder.exe \"/o/c_H340.AVI\" -ovc copy -oac copy -ffourcc DX50 -o "
                         "\"/o/c_H340_.avi\" >> 1.txt 2>> 2.txt");
    // Pass 1's file goes at once; the encoded file only once its copy has been written.
    EXPECT_EQ(lines[7], "./LauMin.exe VDub \"/o/c_H340.AVI\"");
    EXPECT_TRUE(lines.contains("./LauMin.exe VDub \"/o/c_H340.AVI\" \"/o/c_H340_.avi\" >> 1.txt "
                               "2>> 2.txt"));
    EXPECT_EQ(lines.last(), "./LauMin.exe 100 5 \"/o/c_H340.AVI\"");

    // The share is 50, so encoding ends at 50 * 0.92 = 46 and the container step covers 46 to 50.
    const QStringList onePass = script(plain(50), on("Archos AV400 series"));
    EXPECT_EQ(onePass[0], "./LauMin.exe 46 1 \"Encoding streams\"");
    EXPECT_EQ(onePass[2], "./LauMin.exe 50 1 \"AVI container creation\"");
    // A preview keeps the plain output and skips the container step.
    const QStringList preview = script(plain(100), on("Archos AV400 series"), true);
    EXPECT_EQ(preview.size(), 10);
    EXPECT_FALSE(preview.join('\n').contains("_.avi"));
}

TEST(EncodingScript, DvdTitlePipesItsFilesThroughCat) {
    // The count 3 expands to the files _1.vob to _3.vob. The path is given in its stored form, so
    // "_ptvirg_" has to come out as ";".
    TaskRecord r = makeDvdRecord({3, "0", "/dvd/A_ptvirg_B/VTS_01"}, "/o/t.avi", TaskValues{});
    r.endPercent = "100";
    const QStringList lines = script(r, on("PDA"));
    EXPECT_TRUE(lines[1].startsWith("./cat.exe \"/dvd/A;B/VTS_01_1.vob\" \"/dvd/A;B/VTS_01_2.vob\" "
                                    "\"/dvd/A;B/VTS_01_3.vob\" | ./mencoder.exe "));
    EXPECT_TRUE(lines[1].contains(" -demuxer 2 "));
    EXPECT_FALSE(lines[1].contains("-aid"));
    // The lone "-" makes mencoder read standard input, where cat delivers the title files joined
    // into one stream.
    EXPECT_TRUE(lines[1].endsWith("\"/o/t.avi\" - >> 1.txt 2>> 2.txt"));
}

// The names reach the programs unchanged through the real shell, and nothing else runs.
TEST(EncodingScript, OddFileNamesCannotRunCommands) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    // Takes the place of each tool and appends its arguments to args.txt, one per line, so the
    // test sees what the shell passed on after it has processed the quoting.
    const QString recorder =
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> args.txt\n";
    for (const char* tool : {"mencoder.exe", "LauMin.exe", "cat.exe"}) {
        QFile f(work + tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recorder.toUtf8());
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Between them the names hold quotes, both forms of command substitution, the characters that
    // records escape, double backslashes the shell would halve, and a final backslash that would
    // swallow the closing quote.
    const QStringList names = {"a\"b$(touch x)c.avi",   "back`touch y`quote.avi",
                               "back\\slash\\.avi",     "comma,semi;colon-hyphen.avi",
                               "Ünïcødé \\\\twice.avi", "end\\"};
    auto runScript = [&](const TaskRecord& r, const EncodeContext& c) {
        // The recorder appends, so arguments left from the run before could satisfy the checks of
        // this one.
        QFile::remove(work + "args.txt");
        TaskList list;
        list.add(r);
        const TaskStart start = prepareTaskStart(list, work, c, false);
        EXPECT_TRUE(start.ready) << start.error.toStdString();
        QProcess sh;
        sh.setWorkingDirectory(work);
        sh.start("/bin/sh", {"temp.sh"});
        EXPECT_TRUE(sh.waitForFinished(10000));
        QFile args(work + "args.txt");
        EXPECT_TRUE(args.open(QIODevice::ReadOnly));
        // x and y are the files that the substitutions in the first two names would create in the
        // working folder.
        EXPECT_FALSE(QFile::exists(work + "x"));
        EXPECT_FALSE(QFile::exists(work + "y"));
        return QString::fromUtf8(args.readAll()).split('\n');
    };
    for (const QString& name : names) {
        // Source, output, subtitle file and font of a plain task ...
        TaskValues values;
        // The path goes in raw between plain quotes; quoting for the shell is applied when the
        // script is built.
        values.subtitleOption = " -sub \"" + work + name + ".srt\" ";
        EncodeContext c = on("PDA");
        c.fontFile = work + name + ".ttf";
        const QStringList received =
            runScript(makePlainRecord(work + name, work + "out " + name, values), c);
        for (const QString& path :
             {work + name, work + "out " + name, work + name + ".srt", work + name + ".ttf"})
            EXPECT_TRUE(received.contains(path)) << path.toStdString();

        // ... and the title files and title information of a DVD task.
        TaskValues dvdValues;
        dvdValues.subtitleOption = " -ifo \"" + work + name + "/VTS_01_0.IFO\" -sid 1";
        TaskRecord dvd =
            makeDvdRecord({2, "0", work + name + "/VTS_01"}, work + "t.avi", dvdValues);
        dvd.endPercent = "100";
        const QStringList dvdReceived = runScript(dvd, on("PDA"));
        for (const QString& path : {work + name + "/VTS_01_1.vob", work + name + "/VTS_01_2.vob",
                                    work + name + "/VTS_01_0.IFO"})
            EXPECT_TRUE(dvdReceived.contains(path)) << path.toStdString();
        EXPECT_TRUE(dvdReceived.contains("-sid") && dvdReceived.contains("1"));
    }
}

// The path of -sub or -ifo runs to the last quote, so a quote inside it is escaped and does not
// end it. Text that does not fit the whole pattern is dropped, not repaired: with "; touch CANARY"
// after "-sid 1", the valid part goes too and a single space remains.
TEST(EncodingScript, SubtitleOptionsAreQuotedForTheShell) {
    const struct {
        const char* stored;
        const char* inScript;
    } cases[] = {
        {" -sub \"/s/film.srt\" ", " -sub \"/s/film.srt\" "}, // an ordinary path is unchanged
        {"-sub \"/s/a,b.srt\"", "-sub \"/s/a,b.srt\""},
        {" -sub \"/s/x$(touch CANARY).srt\" ", " -sub \"/s/x\\$(touch CANARY).srt\" "},
        {" -sub \"/s/say \"hi\" `id`.srt\" ", " -sub \"/s/say \\\"hi\\\" \\`id\\`.srt\" "},
        {" -sub \"/s/end\\\" ", " -sub \"/s/end\\\\\" "},
        {" -ifo \"/d/$HOME/VTS_01_0.IFO\" -sid 2", " -ifo \"/d/\\$HOME/VTS_01_0.IFO\" -sid 2"},
        {" ", " "},
        {"", ""},
        // Anything else never reaches the shell as it stands.
        {" -sub /s/x.srt; touch CANARY ", " "},
        {" -ifo \"/d/VTS_01_0.IFO\" -sid 1; touch CANARY", " "},
        {"; touch CANARY", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subtitleOptionForScript(c.stored), c.inScript) << c.stored;
}

TEST(TaskStart, WritesListAndScriptAndKeepsTheTaskFirst) {
    QTemporaryDir dir;
    // The outputs beside the working folder, never in it.
    const QString work = dir.path() + "/work/";
    QDir().mkpath(work);
    QFile old(dir.filePath("old.avi"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QFile stale(work + "temp.sh");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    TaskList list;
    list.add(plain(40, "/v/a.avi", dir.filePath("old.avi")));
    list.add(plain(100, "/v/b.avi", dir.filePath("b.avi")));
    const TaskStart start = prepareTaskStart(list, work, on("PDA"), false);
    ASSERT_TRUE(start.ready);
    EXPECT_FALSE(QFile::exists(dir.filePath("old.avi"))); // an existing output goes at the start
    EXPECT_EQ(start.outputName, "old.avi");
    // The arguments carry the first task's end percentage and the folder of its output, which here
    // differs from the working folder.
    EXPECT_EQ(start.launcherArgs, (QStringList{"-e", "40", dir.path()}));
    // Preparing a start leaves the list alone; EncodingRun takes the task out when its launcher
    // has started.
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(readListFile(work + "pocketTaches.txt").records.size(), 2);
    QFile s(work + "temp.sh");
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QByteArray text = s.readAll();
    // Ten line ends for ten lines: the last line is terminated as well.
    EXPECT_EQ(text.count("\r\n"), 10);
    EXPECT_TRUE(text.startsWith("./LauMin.exe 40 1 \"Encoding streams\"\r\n"));
}

TEST(TaskStart, StopsWhenTheScriptCannotBeDeleted) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    QDir().mkpath(work +
                  "temp.sh/locked"); // a folder named like the script cannot be removed as a file
    TaskList list;
    list.add(plain(100));
    // The retries on a timer are the run's (see the run tests); one attempt here.
    const TaskStart start = prepareTaskStart(list, work, on("PDA"), false);
    EXPECT_FALSE(start.ready);
    EXPECT_EQ(start.error,
              "Unable to delete temporary file " + work + "temp.sh.\nEncoding stopped.");
    // The task stays in the list after the failure, so it can be started again.
    EXPECT_EQ(list.size(), 1);
}
