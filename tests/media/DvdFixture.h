/*
 * Builds one DVD title set on first use and hands out copies of it to the tests. dvdFixture runs
 * buildDvd, which passes a stream from ffmpeg through spumux to dvdauthor, each step reading what
 * the one before it wrote. A failed step stops the chain, leaving its message in failure and
 * videoTs empty, so a test checks failure before it copies. copyTitleSet and installLister then
 * fill a test's own folders, and the shared originals stay as they were built.
 */
#pragma once
// A DVD title set made once per test program with ffmpeg, spumux and dvdauthor: 3 s of PAL
// MPEG-2 with two AC-3 tracks (English, French), one subtitle stream (German) and chapters at
// 0, 1 and 2 s. Tests copy its files before changing anything.

#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace vireo::test {

inline const QString kVstrip = QStringLiteral(VIREO_BUILD_DIR "/tools/vstrip/vireo-vstrip");

// The temporary folder is deleted with this object, so videoTs is valid only as long as the
// fixture lives.
struct DvdFixture {
    QTemporaryDir dir;
    QString videoTs; // holds VIDEO_TS.IFO, VTS_01_0.IFO, VTS_01_0.BUP, VTS_01_1.VOB ...
    QString failure; // why the title set could not be made
};

namespace detail {

// Runs one tool inside folder. The names in and out are relative to it and replace standard input
// and output; an empty name leaves that channel alone. spumux needs both, as it works as a filter,
// while dvdauthor needs neither.
inline bool runTool(const QString& program, const QStringList& args, const QString& folder,
                    const QString& in, const QString& out, QString& failure) {
    TestProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tools take their television standard from this variable. It is added to the inherited
    // environment, which still carries the path the programs are found by.
    env.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    if (!in.isEmpty())
        p.setStandardInputFile(QDir(folder).filePath(in));
    if (!out.isEmpty())
        p.setStandardOutputFile(QDir(folder).filePath(out));
    p.start(program, args);
    // A tool gets two minutes, so one that hangs becomes a failure message instead of a stuck test
    // run.
    if (p.finishWithin(120000) && p.result() == 0)
        return true;
    failure =
        program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return false;
}

inline bool writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // Comparing the count with the size makes a partial write a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

inline void buildDvd(DvdFixture& f) {
    const QString folder = f.dir.path();
    // The order of the maps matters: the 440 Hz tone becomes the first audio track and the 880 Hz
    // tone the second. dvd.xml gives them English and French by position only.
    if (!ffmpeg({"-f",
                 "lavfi",
                 "-i",
                 "testsrc=size=720x576:rate=25:duration=3",
                 "-f",
                 "lavfi",
                 "-i",
                 "sine=frequency=440:duration=3:sample_rate=48000",
                 "-f",
                 "lavfi",
                 "-i",
                 "sine=frequency=880:duration=3:sample_rate=48000",
                 "-map",
                 "0:v",
                 "-map",
                 "1:a",
                 "-map",
                 "2:a",
                 "-target",
                 "pal-dvd",
                 "-b:v",
                 "300k",
                 "-maxrate",
                 "600k",
                 "-bufsize",
                 "224k",
                 "-c:a",
                 "ac3",
                 "-b:a",
                 "64k",
                 "-ac",
                 "2",
                 "-aspect",
                 "4:3",
                 QDir(folder).filePath("plain.mpg")})) {
        f.failure = QStringLiteral("ffmpeg could not make the MPEG-2 stream");
        return;
    }
    writeText(QDir(folder).filePath("sub.srt"), "1\n00:00:00,200 --> 00:00:02,500\nHello\n");
    // The subtitle file is named without a folder, which works because runTool starts spumux in
    // the folder that holds it.
    writeText(
        QDir(folder).filePath("sub.xml"),
        "<subpictures><stream><textsub filename=\"sub.srt\" fontsize=\"28\" "
        "font=\"DejaVuSans.ttf\" horizontal-alignment=\"center\" vertical-alignment=\"bottom\"/>"
        "</stream></subpictures>\n");
    writeText(QDir(folder).filePath("dvd.xml"),
              "<dvdauthor dest=\"dvd\"><vmgm/><titleset><titles>"
              "<video format=\"pal\" aspect=\"4:3\"/><audio lang=\"en\"/><audio lang=\"fr\"/>"
              "<subpicture lang=\"de\"/>"
              "<pgc><vob file=\"subtitled.mpg\" chapters=\"0,0:01,0:02\"/></pgc>"
              "</titles></titleset></dvdauthor>\n");
    // spumux must come first, since dvd.xml names the subtitled.mpg it writes. If it fails,
    // dvdauthor is not run and the first message is kept.
    if (!runTool("spumux", {"-m", "dvd", "-s0", "sub.xml"}, folder, "plain.mpg", "subtitled.mpg",
                 f.failure) ||
        !runTool("dvdauthor", {"-x", "dvd.xml"}, folder, {}, {}, f.failure))
        return;
    // Set last, so a path here means that every tool succeeded.
    f.videoTs = QDir(folder).filePath("dvd/VIDEO_TS");
}

} // namespace detail

inline const DvdFixture& dvdFixture() {
    // The two statics are initialised in this order, so the folder exists before buildDvd uses it.
    // The second one serves only to run the build once, whether or not it succeeds.
    static DvdFixture fixture;
    static const bool built = (detail::buildDvd(fixture), true);
    (void)built;
    return fixture;
}

// Copies the title set's VTS_01 files into folder under the names rename gives.
inline bool copyTitleSet(const QString& folder,
                         const std::function<QString(const QString&)>& rename) {
    const QDir from(dvdFixture().videoTs);
    if (!QDir().mkpath(folder))
        return false;
    // QFile::copy does not replace an existing file, so copying twice into one folder under the
    // same names returns false.
    for (const QString& name : from.entryList({"VTS_01_*"}, QDir::Files))
        if (!QFile::copy(from.filePath(name), QDir(folder).filePath(rename(name))))
            return false;
    return true;
}

// A working directory holding the built lister as "vstrip.exe".
inline bool installLister(const QString& workDir) {
    return QDir().mkpath(workDir) && QFile::copy(kVstrip, QDir(workDir).filePath("vstrip.exe"));
}

} // namespace vireo::test
