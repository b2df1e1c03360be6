#pragma once
// The figures and texts of the progress display, as pure functions of the values read.

#include <QString>
#include <QStringList>

namespace vireo {

// Language texts of the progress display (English until a language file replaces them).
struct ProgressWording {
    QString encodingInProgress = QStringLiteral("Encoding in progress");
    QString remainingTime = QStringLiteral("Remaining time");
    QString speed = QStringLiteral("Speed");
    QString size = QStringLiteral("Size");
    QString whichFile = QStringLiteral("File being encoded :");
};

// Overall progress in hundredths of a percent while a step runs from `vieux` to `jeune`.
int overallHundredths(int vieux, int jeune, int position);

// The encoder's own remaining time (whole minutes): "1h 30m", or "1m 0s" for a minute or less.
QString encoderRemainingText(const ProgressWording& w, qint64 minutes);

// The elapsed-time estimate of the remaining seconds, smoothed with the previous estimate.
qint64 smoothedEstimate(int barPercent, qint64 elapsedSeconds, qint64 previousEstimate);
QString estimateText(const ProgressWording& w, qint64 seconds);

// "Encoding PASS 1 (45,20%)"
QString stepPanelText(const QString& label, int position);

// The end report: the script's encoder lines, both logs, with the noise lines blanked.
QStringList endReportLines(const QString& mainTitle, const QString& device,
                           const QStringList& scriptLines, const QStringList* outputLog,
                           const QStringList* errorLog);

} // namespace vireo
