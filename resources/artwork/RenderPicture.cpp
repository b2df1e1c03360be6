// Renders one of the artwork's SVG drawings into the picture file a window loads: a BMP or a
// JPEG on white (the dialogs' background; neither format keeps transparency) or a PNG.
//
// Usage: vireo-render-picture DRAWING.svg OUTPUT WIDTH HEIGHT [--rotate DEGREES] [--hover]
//   --rotate  turns the drawing about its centre (the orientation pictures: 90 right, -90 left)
//   --hover   the highlighted variant a picture button shows under the mouse

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // The drawings hold shapes only, which QPainter draws on an image without a display.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool hover = args.removeAll(QStringLiteral("--hover")) > 0;
    qreal rotation = 0;
    const qsizetype rotate = args.indexOf(QStringLiteral("--rotate"));
    if (rotate >= 0 && rotate + 1 < args.size()) {
        rotation = args[rotate + 1].toDouble();
        args.remove(rotate, 2);
    }
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: vireo-render-picture SVG OUTPUT WIDTH HEIGHT "
                             "[--rotate DEGREES] [--hover]\n");
        return 2;
    }
    QSvgRenderer drawing(args[0]);
    if (!drawing.isValid()) {
        std::fprintf(stderr, "Cannot read the drawing %s.\n", qPrintable(args[0]));
        return 1;
    }
    const QSize size(args[2].toInt(), args[3].toInt());
    const bool opaque = !args[1].endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(opaque ? Qt::white : Qt::transparent);

    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    if (hover) {
        // A soft blue plate behind the drawing: the same mark on every picture button.
        const qreal inset = qMax<qreal>(1.0, size.width() / 40.0);
        QPainterPath plate;
        plate.addRoundedRect(area.adjusted(inset, inset, -inset, -inset), size.width() / 8.0,
                             size.height() / 8.0);
        painter.fillPath(plate, QColor(205, 228, 252));
        painter.setPen(QPen(QColor(52, 132, 228), inset * 1.5));
        painter.drawPath(plate);
    }
    painter.translate(area.center());
    painter.rotate(rotation);
    painter.translate(-area.center());
    drawing.render(&painter, area);
    painter.end();

    const QImage out = opaque ? picture.convertToFormat(QImage::Format_RGB888) : picture;
    if (!out.save(args[1], nullptr, 92)) {
        std::fprintf(stderr, "Cannot write %s.\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
