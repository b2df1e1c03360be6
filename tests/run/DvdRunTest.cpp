/*
 * Builds a small PAL DVD with ffmpeg and dvdauthor, cuts its title file into three parts and runs
 * the encoder on them as one DVD task. The check has two halves: the generated temp.sh must pipe
 * the parts in order through cat into mencoder, and the resulting AVI must hold the whole film
 * with sound.
 */
#include "tests/run/RunFixture.h"

#include <QDir>

using namespace vireo;
using namespace vireo::test;

namespace {

class DvdRun : public RunFixture {};

// Splits a title file into parts at sector boundaries, as DVD titles are split on disc.
void splitIntoParts(const QString& vob, const QString& base, int parts) {
    QFile in(vob);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray all = in.readAll();
    const qint64 sectors = all.size() / 2048;
    for (int i = 0; i < parts; ++i) {
        // Multiplying before dividing spreads the remainder and keeps cuts on 2048-byte
        // boundaries: 10 sectors in 3 parts start at sectors 0, 3 and 6. The last part runs to the
        // end of the file, so bytes after the last whole sector are kept.
        const qint64 from = sectors * i / parts * 2048;
        const qint64 to = i == parts - 1 ? all.size() : sectors * (i + 1) / parts * 2048;
        QFile part(QStringLiteral("%1_%2.VOB").arg(base).arg(i + 1));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(all.mid(from, to - from));
    }
}

} // namespace

TEST_F(DvdRun, TitleOfThreePartsIsPipedThroughCat) {
    const QString mpg = m_home.filePath("title.mpg");
    ASSERT_TRUE(ffmpeg(testSource("720x576", 4, 440) +
                       QStringList{"-target", "pal-dvd", "-b:v", "1500k", mpg}));
    const QString dvd = m_home.filePath("dvd");
    TestProcess author;
    author.start("dvdauthor", {"-o", dvd, "-t", mpg});
    ASSERT_TRUE(author.finishWithin(60000));
    // The second dvdauthor run writes the disc's table of contents, so it must follow the run that
    // adds the title.
    author.start("dvdauthor", {"-o", dvd, "-T"});
    ASSERT_TRUE(author.finishWithin(60000));
    const QString vob = dvd + "/VIDEO_TS/VTS_01_1.VOB";
    ASSERT_TRUE(QFile::exists(vob));
    QDir(dvd).mkpath("parts");
    const QString base = dvd + "/parts/VTS_01";
    splitIntoParts(vob, base, 3);

    TaskValues v;
    v.durationSeconds = 4;
    const TaskRecord dvdTask = makeDvdRecord({3, "0", base}, out("title.avi"), v);
    const ProgramResult r = runList({dvdTask}, {"--device", "PDA"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

    QFile script(workDir() + "temp.sh");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        script.readAll().contains("./cat.exe \"" + (base + "_1.VOB\" \"" + base + "_2.VOB\" \"" +
                                                    base + "_3.VOB\" | ./mencoder.exe ")
                                                       .toUtf8()));
    const auto video = streamOf(probeStreams(out("title.avi")), "video");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 320);
    // PAL has 25 frames a second, so 4 s give 100; one lost part would fall far below that.
    EXPECT_NEAR(video->packets, 100, 1);
    EXPECT_TRUE(streamOf(probeStreams(out("title.avi")), "audio"));
}
