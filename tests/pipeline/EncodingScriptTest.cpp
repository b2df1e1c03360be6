#include "pipeline/EncodingScript.h"
#include "pipeline/TaskStart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vireo;

namespace {

TaskRecord plain(int jeune, const QString& source = "/v/clip.avi",
                 const QString& output = "/o/clip_PocketPC.avi") {
    TaskRecord r = makePlainRecord(source, output, TaskValues{});
    r.endPercent = QString::number(jeune);
    return r;
}

QStringList script(const TaskRecord& r, const EncodeContext& c, bool preview = false) {
    return buildEncodingScript(r, assembleEncoderOptions(r, c), planScript(r, c, preview));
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
    EXPECT_EQ(lines[9], "./LauMin.exe 100 5 \"/o/clip_PocketPC.avi\"");
}

TEST(EncodingScript, TwoPassesAndStateValues) {
    const QStringList lines = script(plain(100), on("PDA", {Switch::TwoPass}));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], "./LauMin.exe 40 1 \"Encoding PASS 1\"");
    EXPECT_TRUE(lines[1].contains(":vpass=1 "));
    EXPECT_EQ(lines[7], "./LauMin.exe VDub \"/o/clip_PocketPC.avi\"");
    EXPECT_EQ(lines[8], "./LauMin.exe 100 1 \"Encoding PASS 2\"");
    EXPECT_TRUE(lines[9].endsWith("\"/o/clip_PocketPC.avi\">> 1.txt 2>> 2.txt"));

    EXPECT_EQ(script(plain(33), on("PDA", {Switch::TwoPass}))[0],
              "./LauMin.exe 13 1 \"Encoding PASS 1\"");
    EXPECT_EQ(pass1State(100), 40);
    EXPECT_EQ(lastPassState(100), 92);
    EXPECT_EQ(lastPassState(33), 30);
    // Video copy always runs in one pass.
    EXPECT_EQ(script(plain(100), on("PDA", {Switch::TwoPass, Switch::VideoCopy})).size(), 10);
}

TEST(EncodingScript, RemuxDevicesEndWithTheContainerStep) {
    const QStringList lines =
        script(plain(100, "/v/c.avi", "/o/c_H340.AVI"), on("iRiver H340", {Switch::TwoPass}));
    EXPECT_EQ(lines[0], "./LauMin.exe 40 1 \"Encoding PASS 1\"");
    EXPECT_EQ(lines[8], "./LauMin.exe 92 1 \"Encoding PASS 2\"");
    EXPECT_EQ(lines[10], "./LauMin.exe 100 1 \"AVI container creation\"");
    EXPECT_EQ(lines[11], "./mencoder.exe \"/o/c_H340.AVI\" -ovc copy -oac copy -ffourcc DX50 -o "
                         "\"/o/c_H340_.avi\" >> 1.txt 2>> 2.txt");
    EXPECT_EQ(lines.count("./LauMin.exe VDub \"/o/c_H340.AVI\""), 2);
    EXPECT_EQ(lines.last(), "./LauMin.exe 100 5 \"/o/c_H340.AVI\"");

    const QStringList onePass = script(plain(50), on("Archos AV400 series"));
    EXPECT_EQ(onePass[0], "./LauMin.exe 46 1 \"Encoding streams\"");
    EXPECT_EQ(onePass[2], "./LauMin.exe 50 1 \"AVI container creation\"");
    // A preview keeps the plain output and skips the container step.
    const QStringList preview = script(plain(100), on("Archos AV400 series"), true);
    EXPECT_EQ(preview.size(), 10);
    EXPECT_FALSE(preview.join('\n').contains("_.avi"));
}

TEST(EncodingScript, DvdTitlePipesItsFilesThroughCat) {
    TaskRecord r = makeDvdRecord({3, "0", "/dvd/A_ptvirg_B/VTS_01"}, "/o/t.avi", TaskValues{});
    r.endPercent = "100";
    const QStringList lines = script(r, on("PDA"));
    EXPECT_TRUE(lines[1].startsWith("./cat.exe \"/dvd/A;B/VTS_01_1.vob\" \"/dvd/A;B/VTS_01_2.vob\" "
                                    "\"/dvd/A;B/VTS_01_3.vob\" | ./mencoder.exe "));
    EXPECT_TRUE(lines[1].contains(" -demuxer 2 "));
    EXPECT_FALSE(lines[1].contains("-aid"));
    EXPECT_TRUE(lines[1].endsWith("\"/o/t.avi\" - >> 1.txt 2>> 2.txt"));
}

// The names reach the programs unchanged through the real shell, and nothing else runs.
TEST(EncodingScript, OddFileNamesCannotRunCommands) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    const QString recorder =
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> args.txt\n";
    for (const char* tool : {"mencoder.exe", "LauMin.exe", "cat.exe"}) {
        QFile f(work + tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recorder.toUtf8());
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QStringList names = {"a\"b$(touch x)c.avi",   "back`touch y`quote.avi",
                               "back\\slash\\.avi",     "comma,semi;colon-hyphen.avi",
                               "Ünïcødé \\\\twice.avi", "end\\"};
    for (const QString& name : names) {
        QFile::remove(work + "args.txt");
        TaskList list;
        TaskRecord r = plain(100, work + name, work + "out " + name);
        list.add(r);
        const TaskStart start = prepareTaskStart(list, work, on("PDA"), false, [](int) {});
        ASSERT_TRUE(start.ready) << start.error.toStdString();
        QProcess sh;
        sh.setWorkingDirectory(work);
        sh.start("/bin/sh", {"temp.sh"});
        ASSERT_TRUE(sh.waitForFinished(10000));
        QFile args(work + "args.txt");
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        const QStringList received = QString::fromUtf8(args.readAll()).split('\n');
        EXPECT_TRUE(received.contains(work + name)) << name.toStdString();
        EXPECT_TRUE(received.contains(work + "out " + name)) << name.toStdString();
        EXPECT_FALSE(QFile::exists(work + "x"));
        EXPECT_FALSE(QFile::exists(work + "y"));
    }
}

TEST(TaskStart, WritesListAndScriptAndKeepsTheTaskFirst) {
    QTemporaryDir dir;
    const QString work = dir.path() + '/';
    QFile old(dir.filePath("old.avi"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    QFile stale(work + "temp.sh");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    TaskList list;
    list.add(plain(40, "/v/a.avi", dir.filePath("old.avi")));
    list.add(plain(100, "/v/b.avi", dir.filePath("b.avi")));
    int waits = 0;
    const TaskStart start = prepareTaskStart(list, work, on("PDA"), false, [&](int ms) {
        EXPECT_EQ(ms, 360);
        ++waits;
    });
    ASSERT_TRUE(start.ready);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("old.avi"))); // an existing output goes at the start
    EXPECT_EQ(start.outputName, "old.avi");
    EXPECT_EQ(start.launcherArgs, (QStringList{"-e", "40", dir.path()}));
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(readListFile(work + "pocketTaches.txt").records.size(), 2);
    QFile s(work + "temp.sh");
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QByteArray text = s.readAll();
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
    int waits = 0;
    const TaskStart start = prepareTaskStart(list, work, on("PDA"), false, [&](int) { ++waits; });
    EXPECT_FALSE(start.ready);
    EXPECT_EQ(waits, 37);
    EXPECT_EQ(start.error,
              "Unable to delete temporary file " + work + "temp.sh.\nEncoding stopped.");
    EXPECT_EQ(list.size(), 1);
}
