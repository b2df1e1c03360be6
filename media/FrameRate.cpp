/*
 * Reads two 32-bit numbers at a fixed place in the file and prints their quotient, without
 * checking that the file is an AVI.
 */
#include "media/FrameRate.h"

#include <QFile>
#include <QtEndian>

namespace vireo {

namespace {

constexpr qint64 kScaleOffset = 128; // dwScale, then dwRate, of the first "strh" of an AVI
const char kDefaultRate[] = "25.000";

} // namespace

QString getFrameRate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kScaleOffset))
        return QLatin1String(kDefaultRate);
    const QByteArray bytes = file.read(8);
    if (bytes.size() < 8)
        return QLatin1String(kDefaultRate);
    const qint32 scale = qFromLittleEndian<qint32>(bytes.constData());
    const qint32 rate = qFromLittleEndian<qint32>(bytes.constData() + 4);
    if (scale == 0)
        return QLatin1String(kDefaultRate);
    // Rate 30000 over scale 1001 gives "29.9700"; dividing as doubles keeps the fraction.
    return QString::number(double(rate) / double(scale), 'f', 4);
}

} // namespace vireo
