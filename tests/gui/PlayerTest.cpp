// The dialogs' player on real files: a clip whose grey steps up each second, a JPEG picture, a
// file of random bytes and phone clips whose pictures are to be shown turned.

#include "app/VideoWindow.h"
#include "tests/helpers/MediaFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vireo;
using namespace vireo::test;

namespace {

bool waitUntil(const std::function<bool()>& condition, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class Player : public ::testing::Test {
  protected:
    static inline std::unique_ptr<QTemporaryDir> s_files;
    static QString file(const QString& name) { return s_files->filePath(name); }

    static void SetUpTestSuite() {
        s_files = std::make_unique<QTemporaryDir>();
        // Second n is grey level 20 n (luma), with a key picture every 12 so that a seek has to
        // decode forward from the key before.
        ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i",
                            "nullsrc=s=64x48:r=25:d=10,geq=lum='20*floor(T)':cb=128:cr=128", "-c:v",
                            "mpeg4", "-q:v", "2", "-g", "12", file("steps.avi")}));
        ASSERT_TRUE(ffmpeg(
            {"-f", "lavfi", "-i", "color=c=red:s=80x60:d=1", "-frames:v", "1", file("red.jpg")}));
        QFile noise(file("noise.avi"));
        ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
        QByteArray bytes(200000, '\0');
        for (char& b : bytes)
            b = char(QRandomGenerator::global()->bounded(256));
        noise.write(bytes);

        // Four colours, one per quarter, coded landscape; copies carry a note to turn it.
        QStringList quarters;
        for (const char* colour : {"red", "lime", "blue", "yellow"})
            quarters << "-f"
                     << "lavfi"
                     << "-i" << QStringLiteral("color=%1:s=32x16:d=2").arg(colour);
        ASSERT_TRUE(
            ffmpeg(quarters + QStringList{"-filter_complex",
                                          "[0][1]hstack[top];[2][3]hstack[bottom];[top]"
                                          "[bottom]vstack",
                                          "-c:v", "mpeg4", "-q:v", "2", file("quarters.mp4")}));
        for (const char* degrees : {"90", "180", "270"})
            ASSERT_TRUE(ffmpeg({"-i", file("quarters.mp4"), "-c", "copy", "-metadata:s:v:0",
                                QStringLiteral("rotate=%1").arg(degrees),
                                file(QStringLiteral("quarters-%1.mp4").arg(degrees))}));
    }

    // The grey of the window's centre as painted.
    int shownGrey() {
        const QImage shot = m_window.grab().toImage();
        return qGray(shot.pixel(shot.width() / 2, shot.height() / 2));
    }

    void SetUp() override {
        m_window.resize(320, 240);
        m_window.show();
        VideoPlayback& p = m_window.playback();
        QObject::connect(&p, &VideoPlayback::opened, [this](int d) { m_durations << d; });
        QObject::connect(&p, &VideoPlayback::openFailed,
                         [this](const QString& r) { m_failures << r; });
        QObject::connect(&p, &VideoPlayback::finished, [this] { ++m_finished; });
    }

    VideoWindow m_window;
    PlayerTrackBar m_bar{m_window};
    QList<int> m_durations; // what each opened() said
    QStringList m_failures;
    int m_finished = 0;
};

// The grey the clip shows in second n (studio-range luma 20 n made full range).
int greyOfSecond(int n) {
    return int((20 * n - 16) * 255.0 / 219.0);
}

TEST_F(Player, AClipReportsItsLengthPlaysAndSeeksToTheRightPicture) {
    VideoPlayback& p = m_window.playback();
    p.open(file("steps.avi"));
    ASSERT_TRUE(waitUntil([&] { return m_durations.size() == 1; }));
    EXPECT_EQ(m_durations[0], 10);
    EXPECT_EQ(m_bar.maximum(), 10);
    ASSERT_TRUE(waitUntil([&] { return !m_window.picture().isNull(); }));
    EXPECT_LT(shownGrey(), 10) << "the first picture is black";

    // Playing moves the track bar on, a whole second at a time.
    p.play();
    ASSERT_TRUE(waitUntil([&] { return m_bar.value() >= 2; }, 6000));
    EXPECT_LE(m_bar.value(), 4);
    p.pause();

    // A seek while paused shows the picture of that second.
    for (int second : {5, 3, 8}) {
        p.seek(second);
        ASSERT_TRUE(waitUntil([&] { return std::abs(shownGrey() - greyOfSecond(second)) <= 6; }))
            << "second " << second << " shows grey " << shownGrey() << ", not "
            << greyOfSecond(second);
        EXPECT_EQ(p.positionSeconds(), second);
    }
    // The track bar's own seek: position 7 of 10.
    m_bar.setValue(7);
    m_bar.seekToPosition();
    ASSERT_TRUE(waitUntil([&] { return std::abs(shownGrey() - greyOfSecond(7)) <= 6; }));
    // A click on the groove moves the bar and seeks when the button is let go.
    m_bar.setValue(0);
    p.seek(0);
    ASSERT_TRUE(waitUntil([&] { return shownGrey() < 10; }));
    m_bar.setPageStep(5);
    m_bar.resize(200, 24);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(
            type, QPointF(150, 12), m_bar.mapToGlobal(QPointF(150, 12)), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_bar, &click);
    }
    const int clicked = m_bar.value();
    ASSERT_GT(clicked, 0);
    ASSERT_TRUE(waitUntil([&] { return std::abs(shownGrey() - greyOfSecond(clicked)) <= 6; }))
        << "second " << clicked;

    // Stop goes back to the first picture; the end of the file is reported.
    p.stop();
    ASSERT_TRUE(waitUntil([&] { return shownGrey() < 10; }));
    p.seek(9);
    p.play();
    ASSERT_TRUE(waitUntil([&] { return m_finished == 1; }, 5000));
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(Player, AJpegPictureOpensAndRandomBytesFailCleanly) {
    VideoPlayback& p = m_window.playback();
    p.open(file("red.jpg"));
    ASSERT_TRUE(waitUntil([&] { return m_durations.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !m_window.picture().isNull(); }));
    const QImage shot = m_window.grab().toImage();
    const QColor centre = shot.pixelColor(shot.rect().center());
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 40);
    // Stretched: the picture fills the whole window, corners included.
    EXPECT_GT(shot.pixelColor(2, 2).red(), 200);
    EXPECT_GT(shot.pixelColor(317, 237).red(), 200);

    for (const QString& name : {QStringLiteral("noise.avi"), QStringLiteral("missing.avi")}) {
        m_failures.clear();
        p.open(file(name));
        ASSERT_TRUE(waitUntil([&] { return m_failures.size() == 1; })) << name.toStdString();
        EXPECT_FALSE(m_failures[0].isEmpty());
        EXPECT_FALSE(p.isOpen());
        // Nothing of the earlier picture stays: the window is black.
        QApplication::processEvents();
        const QImage black = m_window.grab().toImage();
        EXPECT_EQ(qGray(black.pixel(black.rect().center())), 0) << name.toStdString();
        p.play(); // harmless on a file that did not open
    }
    // The same player opens a good file afterwards.
    m_durations.clear();
    p.open(file("steps.avi"));
    ASSERT_TRUE(waitUntil([&] { return m_durations == QList<int>{10}; }));
}

TEST_F(Player, APhoneClipIsShownTurnedAsFFmpegTurnsIt) {
    VideoPlayback& p = m_window.playback();
    int pictures = 0;
    QObject::connect(&p, &VideoPlayback::frameReady, [&] { ++pictures; });
    for (const char* degrees : {"90", "180", "270"}) {
        SCOPED_TRACE(degrees);
        const QString clip = file(QStringLiteral("quarters-%1.mp4").arg(degrees));
        // FFmpeg's own decoding turns the picture as the encoder will.
        const QString upright = file(QStringLiteral("upright-%1.png").arg(degrees));
        ASSERT_TRUE(ffmpeg({"-i", clip, "-frames:v", "1", upright}));
        const QImage expected(upright);
        ASSERT_FALSE(expected.isNull());

        pictures = 0;
        p.open(clip);
        ASSERT_TRUE(waitUntil([&] { return pictures > 0; }));
        const QImage& shown = m_window.picture();
        EXPECT_EQ(shown.size(), expected.size());
        // The colour of each quarter's middle, where the coding leaves it clean.
        for (const QPointF at :
             {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const auto colourAt = [&](const QImage& image) {
                return image.pixelColor(int(at.x() * image.width()), int(at.y() * image.height()));
            };
            const QColor want = colourAt(expected), got = colourAt(shown);
            EXPECT_NEAR(got.red(), want.red(), 40) << at.x() << "," << at.y();
            EXPECT_NEAR(got.green(), want.green(), 40) << at.x() << "," << at.y();
            EXPECT_NEAR(got.blue(), want.blue(), 40) << at.x() << "," << at.y();
        }
    }
}

} // namespace
