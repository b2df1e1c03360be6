#include "app/DevicePictures.h"

#include "settings/DeviceCatalogue.h"

#include <QPainter>
#include <QPixmap>

namespace vireo {

QIcon devicePicture(const QString& device) {
    const DeviceInfo& info = deviceInfo(device);
    QPixmap picture(112, 112);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 70), 4));
    p.setBrush(QColor(225, 232, 240));
    // Upright devices are drawn tall, the others wide.
    const QRectF body = info.maxWidth > info.maxHeight && !info.rotating ? QRectF(6, 22, 100, 68)
                                                                         : QRectF(22, 6, 68, 100);
    p.drawRoundedRect(body, 10, 10);
    p.setBrush(QColor(40, 70, 110));
    p.drawRect(body.adjusted(10, 10, -10, -24));
    QFont font = p.font();
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(body.left(), body.bottom() - 24, body.width(), 22), Qt::AlignCenter,
               QLatin1String(info.shortName).left(7));
    return QIcon(picture);
}

} // namespace vireo
