#include "pipeline/EncoderComplaints.h"

#include "vocabulary/ToolContract.h"

#include <QByteArray>
#include <QFile>

namespace vireo {

QStringList encoderComplaints(const QString& workDir) {
    QFile log(workDir + QLatin1String(tools::kErrorLog));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray separator(tools::kSeparatorLength, tools::kTaskSeparatorChar);
    QStringList complaints{QString()};
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        if (text == separator)
            complaints << QString();
        else if (text.startsWith(tools::kEncoderFailurePrefix))
            complaints.last() = QString::fromLocal8Bit(
                text.mid(qsizetype(qstrlen(tools::kEncoderFailurePrefix))));
    }
    return complaints;
}

} // namespace vireo
