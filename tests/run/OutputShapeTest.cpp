// Real conversions through `vireo-cli convert`, measured on the picture they wrote: a white box
// on black whose shape is known is found again with ffmpeg's crop detection, so a stretched
// output shows as a box of another shape. Also the deinterlace switch an interlaced source gets.

#include "tests/helpers/QtPrinters.h"
#include "tests/run/RunFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QSize>

using namespace vireo;
using namespace vireo::test;

namespace {

// A black picture of `size` with a white box at x, y of w x h, two seconds, with a tone.
QStringList boxSource(const QString& size, int x, int y, int w, int h) {
    return {"-f",
            "lavfi",
            "-i",
            QStringLiteral("color=c=black:s=%1:r=25:d=2,drawbox=x=%2:y=%3:w=%4:h=%5:"
                           "color=white:t=fill")
                .arg(size)
                .arg(x)
                .arg(y)
                .arg(w)
                .arg(h),
            "-f",
            "lavfi",
            "-i",
            "sine=d=2",
            "-c:v",
            "mpeg4",
            "-q:v",
            "2",
            "-c:a",
            "libmp3lame"};
}

// The bright area of the picture as ffmpeg's crop detection finds it over the whole file.
QSize brightArea(const QString& path) {
    TestProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-i", path, "-vf",
                                       "cropdetect=limit=0.2:round=2:reset=0", "-f", "null", "-"});
    p.finishWithin(60000);
    const QString log = QString::fromUtf8(p.readAllStandardError());
    QSize area;
    static const QRegularExpression crop(QStringLiteral("crop=(\\d+):(\\d+):"));
    for (auto it = crop.globalMatch(log); it.hasNext();) {
        const auto m = it.next();
        area = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return area;
}

double ratioOf(QSize size) {
    return size.height() > 0 ? double(size.width()) / size.height() : 0;
}

class OutputShape : public RunFixture {
  protected:
    static void SetUpTestSuite() {
        RunFixture::SetUpTestSuite();
        // 4:3 with a 4:3 box; 16:9 with a 16:9 box; a phone held upright, 9:16 with a 9:16 box.
        makeClip("box43.avi", boxSource("640x480", 64, 48, 512, 384));
        makeClip("box169.avi", boxSource("1280x720", 128, 72, 1024, 576));
        makeClip("portrait.avi", boxSource("360x640", 36, 64, 288, 512));
        const QStringList pal{"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:duration=2"};
        makeClip("interlaced.mpg", pal + QStringList{"-vf", "setfield=tff", "-flags", "+ilme+ildct",
                                                     "-c:v", "mpeg2video"});
        makeClip("progressive.mpg", pal + QStringList{"-c:v", "mpeg2video"});
    }

    ProgramResult convert(const QStringList& args) {
        return vireoCli(QStringList{"convert", "--quiet"} + args, m_env);
    }

    // The output's frame size, and the box found in it with the shape it should have.
    void expectShape(const QString& output, QSize frame, double boxRatio) {
        SCOPED_TRACE(output.toStdString());
        const auto video = streamOf(probeStreams(output), "video");
        ASSERT_TRUE(video);
        EXPECT_EQ(QSize(video->width, video->height), frame);
        const QSize box = brightArea(output);
        EXPECT_NEAR(ratioOf(box) / boxRatio, 1.0, 0.02)
            << "box " << box.width() << "x" << box.height();
    }

    QString report() const {
        QFile log(workDir() + "Log.txt");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

TEST_F(OutputShape, AFourByThreeSourceOnAThreeByTwoScreen) {
    const ProgramResult r =
        convert({clip("box43.avi"), "--device", "Tungsten T3", "-o", out("t3.avi")});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
    expectShape(out("t3.avi"), {426, 320}, 4.0 / 3);
}

TEST_F(OutputShape, APortraitSourceFitsInsideTheScreen) {
    const ProgramResult r = convert({clip("portrait.avi"), "--device", "PDA", "-o", out("p.avi")});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
    expectShape(out("p.avi"), {136, 240}, 9.0 / 16);
}

TEST_F(OutputShape, TwoSourcesOfDifferentShapesInOneAdd) {
    QDir().mkpath(out("two"));
    const ProgramResult r = convert(
        {clip("box43.avi"), clip("box169.avi"), "--device", "VGA (e800)", "-o", out("two")});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
    expectShape(out("two/box43_PocketPcVga.avi"), {640, 480}, 4.0 / 3);
    expectShape(out("two/box169_PocketPcVga.avi"), {640, 360}, 16.0 / 9);
}

TEST_F(OutputShape, ACroppedSourceKeepsTheKeptAreasShape) {
    const ProgramResult r = convert(
        {clip("box169.avi"), "--device", "PDA", "--crop", "640:320:0:0", "-o", out("crop.avi")});
    ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
    // Kept: 640x320 from the top left, 2:1, shown 320x160 rather than stretched to 320x180;
    // the box starts at 128,72 and fills the rest of it, 512x248.
    expectShape(out("crop.avi"), {320, 160}, 512.0 / 248);
}

// A source coded in fields gets the deinterlace filter, a progressive one not, and the user's
// switch flag wins over the analysis.
TEST_F(OutputShape, InterlacedSourcesAreDeinterlaced) {
    const struct {
        const char* source;
        QStringList extra;
        bool deinterlaced;
    } cases[] = {
        {"interlaced.mpg", {}, true},
        {"progressive.mpg", {}, false},
        {"interlaced.mpg", {"--no-switch", "Deinterlace"}, false},
        {"progressive.mpg", {"--switch", "Deinterlace"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.extra.join(' ').toStdString());
        const ProgramResult r = convert(QStringList{clip(c.source), "--device", "PDA", "-o",
                                                    out("i.avi"), "--discard-interrupted"} +
                                        c.extra);
        ASSERT_EQ(r.exitCode, 0) << (r.out + r.err).toStdString();
        EXPECT_EQ(report().contains("lavcdeint"), c.deinterlaced);
    }
}

} // namespace
