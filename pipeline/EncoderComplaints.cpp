/*
 * Writes to the run's error log and finds in it the encoder's reason for a failure. Take
 * errorLogEnd before a task starts and pass it to encoderComplaintSince afterwards, so that
 * earlier tasks' messages are skipped.
 */
#include "pipeline/EncoderComplaints.h"

#include "vocabulary/ToolContract.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vireo {

void appendToErrorLog(const QString& workDir, const QString& line) {
    QFile errors(workDir + QLatin1String(tools::kErrorLog));
    if (errors.open(QIODevice::Append))
        errors.write((line + QStringLiteral("\r\n")).toUtf8());
}

// A missing log counts as size 0, in bytes, as seek expects.
qint64 errorLogEnd(const QString& workDir) {
    return QFileInfo(workDir + QLatin1String(tools::kErrorLog)).size();
}

QString encoderComplaintSince(const QString& workDir, qint64 from) {
    QFile log(workDir + QLatin1String(tools::kErrorLog));
    if (!log.open(QIODevice::ReadOnly) || !log.seek(std::max<qint64>(0, from)))
        return {};
    // The first is the cause: a step after a failed one fails for want of its file.
    for (const QByteArray& line : log.readAll().split('\n')) {
        // Trimming also drops the '\r' of a CRLF ending.
        const QByteArray text = line.trimmed();
        if (text.startsWith(tools::kEncoderFailurePrefix))
            return QString::fromLocal8Bit(
                text.mid(qsizetype(qstrlen(tools::kEncoderFailurePrefix))));
    }
    return {};
}

} // namespace vireo
