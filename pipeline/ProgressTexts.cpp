/*
 * Turns progress figures into the percentages, remaining-time texts and end report shown to the
 * user. Positions are in hundredths of a percent, while the bar value and the step bounds are
 * whole percents. The functions keep no state, so a caller has to hand smoothedEstimate() its own
 * last result each time.
 */
#include "pipeline/ProgressTexts.h"

namespace vireo {

int overallHundredths(int vieux, int jeune, int position) {
    // From 20 to 60 at position 5000 this is (200000 + 200000) / 100 = 4000, that is 40.00%.
    return (vieux * 10000 + (jeune - vieux) * position) / 100;
}

QString encoderRemainingText(const ProgressWording& w, qint64 minutes) {
    const qint64 s = 60 * minutes;
    const qint64 h = s / 3600;
    const qint64 m = (s - 3600 * h) / 60;
    const qint64 sec = s - 3600 * h - 60 * m;
    if (s > 60)
        return w.remainingTime + QStringLiteral(" --> %1h %2m").arg(h).arg(m);
    return w.remainingTime + QStringLiteral(" --> %1m %2s").arg(m).arg(sec);
}

qint64 smoothedEstimate(int barPercent, qint64 elapsed, qint64 previous) {
    const qint64 p = qint64(barPercent) * 100;
    // Without progress the division below would be by zero, so the last estimate stands.
    if (p <= 0)
        return previous;
    const qint64 raw = elapsed * (10000 - p) / p;
    // The longer the run, the more the last estimate weighs. At 25% after 30 s, raw is 30 * 7500 /
    // 2500 = 90, and a previous 100 gives 95.
    if (elapsed > 36)
        return (raw + 2 * previous) / 3;
    if (elapsed > 12)
        return (raw + previous) / 2;
    return raw;
}

QString estimateText(const ProgressWording& w, qint64 seconds) {
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds - 3600 * h) / 60;
    // Exactly 60 seconds still reads "60 s"; 61 gives "0 h 1 m".
    if (seconds > 60)
        return w.remainingTime + QStringLiteral(" --> %1 h %2 m").arg(h).arg(m);
    return w.remainingTime + QStringLiteral(" --> %1 s").arg(seconds);
}

QString stepPanelText(const QString& label, int position) {
    const QString percent = QString::number(position / 100.0, 'f', 2).replace(u'.', u',');
    return label + QStringLiteral(" (") + percent + QStringLiteral("%)");
}

QStringList endReportLines(const QString& mainTitle, const QString& device,
                           const QStringList& scriptLines, const QStringList* outputLog,
                           const QStringList* errorLog) {
    const QString rule(64, u'~');
    QStringList report{mainTitle, QString(), QStringLiteral("    Template selected : ") + device,
                       QString()};
    for (const QString& line : scriptLines)
        if (!line.contains(QLatin1String("echo")) && !line.contains(QLatin1String("LauMin")))
            report << line;
    report << QString() << rule << rule << QString();
    // A null log is left out, but the "~" lines around it stay.
    if (outputLog)
        report << *outputLog;
    report << rule;
    if (errorLog)
        report << *errorLog;
    // Lines every run prints that only confuse whoever reads the report.
    for (QString& line : report)
        if (line.contains(QLatin1String("frameno.avi")) ||
            line.contains(QLatin1String("codecs.conf")) ||
            line.contains(QLatin1String("codecs.ini")) ||
            line.contains(
                QLatin1String("The selected video_out device is incompatible with this codec.")) ||
            line == u": No such file or directory")
            line.clear();
    return report;
}

} // namespace vireo
