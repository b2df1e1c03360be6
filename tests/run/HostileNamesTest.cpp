// File names chosen to break a converter that builds shell scripts from them: quotes, command
// substitutions, backquotes, backslashes, leading dashes that read as options, blanks, commas,
// semicolons, letters beyond ASCII, names near the file system's 255 bytes. Each goes through
// `vireo-cli` as a source, an output, a subtitle file, a font and a DVD folder, all the way to
// the encoded file. A name that runs anything leaves a file named "CANARY" somewhere.

#include "tests/helpers/HostileNames.h"
#include "tests/helpers/QtPrinters.h"
#include "tests/media/DvdFixture.h"
#include "tests/run/RunFixture.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace vireo;
using namespace vireo::test;

namespace {

class HostileNames : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        // One second of 64x48 keeps a table of thirty encodes short.
        makeClip("tiny.avi", testSource("64x48", 1, 440) + QStringList{"-c:v", "mpeg4", "-q:v", "5",
                                                                       "-c:a", "libmp3lame", "-ar",
                                                                       "22050", "-ac", "1"});
    }

    // Runs vireo-cli with the folder as its current folder.
    ProgramResult cliIn(const QString& folder, const QStringList& args, int timeoutMs = 300000) {
        TestProcess p;
        p.setProcessEnvironment(m_env);
        p.setWorkingDirectory(folder);
        p.start(QStringLiteral(VIREO_BUILD_DIR "/cli/vireo-cli"), args);
        p.finishWithin(timeoutMs);
        return {p.result(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError()), p.timedOut()};
    }

    QString folder(const QString& name) {
        const QString path = out(name);
        QDir().mkpath(path);
        return path;
    }

    // Every "CANARY" file under the test's home (sources, outputs, working directory) and in the
    // test's own current folder.
    QStringList canaries() const {
        QStringList found;
        for (const QString& root : {m_home.path(), QDir::currentPath(), s_clips->path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                if (it.next(), it.fileName() == u"CANARY")
                    found << it.filePath();
        }
        return found;
    }

    static void writeSubtitles(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("1\n00:00:00,100 --> 00:00:00,900\nHello\n");
    }

    QByteArray log() const {
        QFile f(workDir() + "Log.txt");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The picture at half a second, where the subtitle cue shows, as a checksum.
    static QByteArray frameHash(const QString& path) {
        TestProcess p;
        p.start("ffmpeg", {"-loglevel", "error", "-ss", "0.5", "-i", path, "-map", "0:v",
                           "-frames:v", "1", "-f", "framemd5", "-"});
        p.finishWithin(60000);
        const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
        return lines.last().split(',').last().trimmed();
    }

    // The output holds the whole second of picture and its sound.
    static void expectEncoded(const QString& path) {
        SCOPED_TRACE(path.toStdString());
        const auto streams = probeStreams(path);
        const auto video = streamOf(streams, "video");
        ASSERT_TRUE(video);
        EXPECT_EQ(video->width, 64);
        EXPECT_GE(video->packets, 24);
        EXPECT_TRUE(streamOf(streams, "audio"));
    }
};

std::string shown(const ProgramResult& r) {
    return (r.out + r.err).toStdString();
}

} // namespace

TEST_F(HostileNames, EverySourceNameIsConvertedAndRunsNothing) {
    const QString sources = folder("sources");
    QStringList relative;
    for (const QString& stem : kHostileStems) {
        ASSERT_TRUE(QFile::copy(clip("tiny.avi"), sources + "/" + stem + ".avi"))
            << stem.toStdString();
        relative << stem + ".avi";
    }
    // Relative names after "--", as a shell's completion gives them: "-vf.avi" is a file.
    const ProgramResult r =
        cliIn(sources, QStringList{"convert", "--device", "PDA", "--"} + relative);
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    for (const QString& stem : kHostileStems)
        expectEncoded(sources + "/" + stem + "_PocketPC.avi");
    EXPECT_EQ(canaries(), QStringList());

    // The encoder was given the last source as an absolute path in quotes, never as an option.
    QFile script(workDir() + "temp.sh");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    const QRegularExpression encoderLine("^\\./mencoder\\.exe (\\S)",
                                         QRegularExpression::MultilineOption);
    for (auto it = encoderLine.globalMatch(text); it.hasNext();)
        EXPECT_EQ(it.next().captured(1), "\"") << text.toStdString();
    EXPECT_TRUE(text.contains("./mencoder.exe \"" + sources + "/")) << text.toStdString();
}

TEST_F(HostileNames, OutputAndSubtitleNamesGoThroughAListAndItsRun) {
    const QString work = folder("outputs");
    // The same task under plain names: every hostile one must give the same picture.
    writeSubtitles(work + "/plain.srt");
    ASSERT_EQ(cliIn(work, {"add", clip("tiny.avi"), "--device", "PDA", "-o", "plain.avi",
                           "--subtitles", "plain.srt", "--list", "hostile.vireo"})
                  .exitCode,
              0);
    QStringList outputs;
    for (const QString& stem : kOutputStems) {
        writeSubtitles(work + "/" + stem + ".srt");
        // Relative output and subtitle names: the current folder decides, not the encoder.
        const ProgramResult r =
            cliIn(work, {"add", clip("tiny.avi"), "--device", "PDA", "-o", stem + ".avi",
                         "--subtitles", stem + ".srt", "--list", "hostile.vireo"});
        ASSERT_EQ(r.exitCode, 0) << stem.toStdString() << ": " << shown(r);
        outputs << work + "/" + stem + ".avi";
    }
    // An output name of 250 bytes, from a source name of 250 bytes.
    const QString longSource = work + "/" + QString(246, u's') + ".avi";
    ASSERT_TRUE(QFile::copy(clip("tiny.avi"), longSource));
    const QString longOutput = QString(246, u'o') + ".avi";
    const ProgramResult added = cliIn(
        work, {"add", longSource, "--device", "PDA", "-o", longOutput, "--list", "hostile.vireo"});
    ASSERT_EQ(added.exitCode, 0) << shown(added);
    outputs << work + "/" + longOutput;

    const ProgramResult run = cliIn(work, {"run", "hostile.vireo", "--device", "PDA"});
    ASSERT_EQ(run.exitCode, 0) << shown(run);
    const QByteArray subtitled = frameHash(work + "/plain.avi");
    ASSERT_FALSE(subtitled.isEmpty());
    for (const QString& output : outputs) {
        expectEncoded(output);
        // The long name's task has no subtitles.
        if (output != outputs.last()) {
            EXPECT_EQ(frameHash(output), subtitled) << output.toStdString();
        }
    }
    EXPECT_NE(frameHash(outputs.last()), subtitled); // the cue shows in the picture
    EXPECT_FALSE(log().contains("Cannot load subtitles")) << log().toStdString();
    EXPECT_FALSE(log().contains("Unable to open")) << log().toStdString();
    EXPECT_EQ(canaries(), QStringList());
}

TEST_F(HostileNames, FontAndDvdFolderNamesRunNothing) {
    const QString fonts = folder("fonts");
    const QString subtitles = fonts + "/cue.srt";
    writeSubtitles(subtitles);
    // Not the default font, so that the picture shows which font drew the cue.
    const QString serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    if (!QFile::exists(serif))
        GTEST_SKIP() << "no DejaVu Serif font to copy";
    QByteArray plainFont;
    for (const QString& stem : {QString("plain"), QString("$(touch CANARY) `touch CANARY` \"q\""),
                                QString("-vf x; touch CANARY"), QString("font,comma:colon'q")}) {
        SCOPED_TRACE(stem.toStdString());
        const QString font = fonts + "/" + stem + ".ttf";
        ASSERT_TRUE(QFile::copy(serif, font));
        ASSERT_EQ(vireoCli({"store", "set", "Software\\Razarora\\Vireo", "FontFile", font}, m_env)
                      .exitCode,
                  0);
        const QString output = fonts + "/" + stem + ".avi";
        const ProgramResult r = vireoCli({"convert", clip("tiny.avi"), "--device", "PDA",
                                          "--subtitles", subtitles, "-o", output},
                                         m_env);
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        expectEncoded(output);
        if (plainFont.isEmpty())
            plainFont = frameHash(output);
        else
            EXPECT_EQ(frameHash(output), plainFont);
    }

    ASSERT_TRUE(dvdFixture().failure.isEmpty()) << dvdFixture().failure.toStdString();
    for (const QString& name : {QString("dvd \"q\" $(touch CANARY) `touch CANARY`"),
                                QString("-vf dvd; semi, comma"), QString("DVD élève \\ 'q'")}) {
        SCOPED_TRACE(name.toStdString());
        const QString title = out(name) + "/VIDEO_TS";
        ASSERT_TRUE(copyTitleSet(title, [](const QString& file) { return file; }));
        const ProgramResult r =
            vireoCli({"convert", title + "/VTS_01_1.VOB", "--device", "PDA"}, m_env);
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        const auto video = streamOf(probeStreams(title + "/VTS_01_1_PocketPC.avi"), "video");
        ASSERT_TRUE(video);
        EXPECT_GE(video->packets, 70); // the title's 3 s
    }
    EXPECT_EQ(canaries(), QStringList());
}

TEST_F(HostileNames, NamesARecordCannotHoldAreRefusedBeforeAnythingRuns) {
    const QString work = folder("refused");
    writeSubtitles(work + "/plain.srt");
    ASSERT_TRUE(dvdFixture().failure.isEmpty()) << dvdFixture().failure.toStdString();
    for (const QString& stem : kUnstorableStems) {
        const QString source = work + "/" + stem + ".avi";
        ASSERT_TRUE(QFile::copy(clip("tiny.avi"), source));
        writeSubtitles(work + "/" + stem + ".srt");
        const QString title = work + "/" + stem + "/VIDEO_TS";
        ASSERT_TRUE(copyTitleSet(title, [](const QString& file) { return file; }));
        const struct {
            const char* role;
            QStringList args;
        } cases[] = {
            {"source", {source}},
            {"output", {clip("tiny.avi"), "-o", work + "/" + stem + "_out.avi"}},
            {"subtitles", {clip("tiny.avi"), "--subtitles", work + "/" + stem + ".srt"}},
            {"DVD folder", {title + "/VTS_01_1.VOB"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(stem.toStdString() + " as " + c.role);
            for (const QStringList& command :
                 {QStringList{"add", "--list", "never.vireo"}, QStringList{"convert"}}) {
                const ProgramResult r = cliIn(work, command + c.args);
                EXPECT_NE(r.exitCode, 0) << shown(r);
                EXPECT_TRUE(r.err.contains("cannot be kept in a task record")) << shown(r);
                EXPECT_FALSE(QFile::exists(work + "/never.vireo"));
                EXPECT_FALSE(QFile::exists(workDir() + "temp.sh")) << command.first().toStdString();
            }
        }
    }
    EXPECT_EQ(QDir(work).entryList({"*.avi"}, QDir::Files).size(), kUnstorableStems.size());
}
