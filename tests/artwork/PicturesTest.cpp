// The pictures the build draws: every picture of the start-up set, at the size its window shows
// it, with the screens and pads where the dialogs put the preview and the hot spots.

#include "platform/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QTransform>

using namespace vireo;

namespace {

QImage picture(const QString& file) {
    return QImage(QStringLiteral(VIREO_BUILD_DIR "/resources/pictures/") + file);
}

bool isPicture(const QString& file) {
    return file.endsWith(QLatin1String(".bmp")) || file.endsWith(QLatin1String(".jpg"));
}

// Mean difference of the colour channels, 0 to 255.
double difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

// Every pixel of the rectangle is black, as a preview area must be (a JPEG may be off by a few).
bool allBlack(const QImage& image, const QRect& area) {
    for (int row = area.top(); row <= area.bottom(); row += 3) {
        for (int col = area.left(); col <= area.right(); col += 3) {
            if (qGray(image.pixel(col, row)) > 8)
                return false;
        }
    }
    return true;
}

TEST(Pictures, EveryPictureOfTheStartUpSetIsDrawnAtItsSize) {
    const QStringList archosPage = {"JBMM20", "AV300", "AV400", "Gmini400"};
    int drawn = 0;
    for (const EmbeddedFileRow& row : startupFiles()) {
        const QString file = QLatin1String(row.fileName);
        if (!isPicture(file))
            continue;
        ++drawn;
        SCOPED_TRACE(file.toStdString());
        const QImage image = picture(file);
        ASSERT_FALSE(image.isNull());
        const QString name = file.section(u'.', 0, 0).remove(QLatin1String("_over"));
        QSize size(60, 60);
        if (name == QLatin1String("Ecran"))
            size = QSize(680, 520);
        else if (name == QLatin1String("EcranPDA"))
            size = QSize(494, 349);
        else if (archosPage.contains(name))
            size = QSize(200, 200);
        EXPECT_EQ(image.size(), size);
        // A hover picture is its button's picture, visibly highlighted.
        if (file.contains(QLatin1String("_over"))) {
            const QString plain = QString(file).remove(QLatin1String("_over"));
            EXPECT_GT(difference(image, picture(plain)), 10);
        }
    }
    EXPECT_EQ(drawn, 32);
}

TEST(Pictures, TheOrientationPicturesAreTheHandheldTurned) {
    const QImage upright = picture("PDA_normal.bmp");
    // "Droite": its top turned to the right, a quarter turn clockwise; "Gauche" the other way.
    EXPECT_LT(difference(picture("PDA_droite.bmp"), upright.transformed(QTransform().rotate(90))),
              3);
    EXPECT_LT(difference(picture("PDA_gauche.bmp"), upright.transformed(QTransform().rotate(-90))),
              3);
    EXPECT_GT(difference(picture("PDA_droite.bmp"), picture("PDA_gauche.bmp")), 10);
}

TEST(Pictures, TheScreensAreWhereTheDialogsPlayAndThePadWhereItsZonesAre) {
    // The cut dialog shows "EcranPDA.jpg" at 16,16 and plays at 130,71 (320 x 240); its pad
    // zones are 16 pixels wide at 57,178, 73,178 and 89,178.
    const QImage handheld = picture("EcranPDA.jpg");
    EXPECT_TRUE(allBlack(handheld, QRect(114, 55, 320, 240)));
    EXPECT_FALSE(allBlack(handheld, QRect(100, 41, 348, 268)));
    for (const int zone : {57, 73, 89}) {
        const QPoint corner(zone - 16, 178 - 16);
        // The zone's corners lie on the light pad, not on the dark body around it.
        for (const QPoint& p : {corner + QPoint(2, 2), corner + QPoint(13, 13)})
            EXPECT_GT(qGray(handheld.pixel(p)), 110) << zone << " " << p.x() << "," << p.y();
    }
    // The second dimensions dialog plays at 84,44 (512 x 384) over "Ecran.bmp".
    const QImage monitor = picture("Ecran.bmp");
    EXPECT_TRUE(allBlack(monitor, QRect(84, 44, 512, 384)));
    EXPECT_FALSE(allBlack(monitor, QRect(70, 30, 540, 412)));
}

TEST(Pictures, TheVerdictsHaveTheirPicturesAndHoverPictures) {
    for (const char* verdict : {"yes", "no", "maybe"}) {
        const QImage plain = picture(QString::fromLatin1(verdict) + ".png");
        const QImage hover = picture(QString::fromLatin1(verdict) + "_over.png");
        ASSERT_EQ(plain.size(), QSize(16, 16)) << verdict;
        EXPECT_TRUE(plain.hasAlphaChannel()) << verdict;
        EXPECT_GT(difference(plain, hover), 5) << verdict;
    }
}

} // namespace
