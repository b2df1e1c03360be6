#include "pipeline/EncoderComplaints.h"

#include "vocabulary/ToolContract.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vireo {

qint64 errorLogEnd(const QString& workDir) {
    return QFileInfo(workDir + QLatin1String(tools::kErrorLog)).size();
}

QString encoderComplaintSince(const QString& workDir, qint64 from) {
    QFile log(workDir + QLatin1String(tools::kErrorLog));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(std::max<qint64>(0, from)))
        return {};
    QString complaint;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith(tools::kEncoderFailurePrefix))
            complaint =
                QString::fromLocal8Bit(text.mid(qsizetype(qstrlen(tools::kEncoderFailurePrefix))));
    }
    return complaint;
}

} // namespace vireo
