#include "cli/TerminalFigures.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace vireo::cli {

std::optional<qint64> remainingSeconds(int hundredths, qint64 elapsedMs,
                                       std::optional<qint64> encoderMinutes,
                                       int stepHundredths) {
    // Nothing done, or no time taken yet (a task done in under a second): no figure, not "0 s".
    if (hundredths <= 0 || elapsedMs <= 0)
        return std::nullopt;
    qint64 seconds = elapsedMs * (10000 - qMin(hundredths, 10000)) / hundredths / 1000;
    // The encoder's minutes are whole and cover its step only: a floor, worth taking when
    // the run's average is too hopeful (a slow second pass). Over its step's first hundredth
    // they come from a few frames and may say minutes for a task of seconds.
    if (encoderMinutes && *encoderMinutes >= 1 && stepHundredths >= kEncoderFloorFrom)
        seconds = qMax(seconds, 60 * *encoderMinutes);
    return seconds;
}

TerminalFigures terminalFigures(const RunView& view, qint64 elapsedMs) {
    TerminalFigures f;
    f.task = view.task;
    f.output = view.outputPath;
    f.step = view.taskStep;
    f.stepHundredths = f.step.isEmpty() ? 0 : qBound(0, view.position, 10000);
    f.hundredths = qBound(0, view.hundredths, 10000);
    // The encoder reports 0 fps until a whole frame per second has passed: not a speed yet.
    if (view.speed && *view.speed > 0)
        f.speed = view.speed;
    if (view.projectedSize && *view.projectedSize > 0)
        f.projectedSize = view.projectedSize;
    f.remainingSeconds =
        remainingSeconds(f.hundredths, elapsedMs, view.encoderMinutes, f.stepHundredths);
    return f;
}

QString durationText(qint64 seconds) {
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

QString elapsedText(qint64 ms) {
    if (ms < 60000)
        return QString::number(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
    return durationText(ms / 1000);
}

QString percentText(int hundredths) {
    return QString::number(hundredths / 100.0, 'f', 2) + u'%';
}

QString megabytesText(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QString progressLineText(const TerminalFigures& f) {
    constexpr int kBarWidth = 20;
    const int percent = f.hundredths / 100;
    const int filled = percent * kBarWidth / 100;
    QString line = u'[' + QString(filled, u'#') + QString(kBarWidth - filled, u'.') +
                   QStringLiteral("] %1%").arg(percent, 3);
    QStringList parts{QFileInfo(f.output).fileName()};
    if (!f.step.isEmpty())
        parts << f.step + QStringLiteral(" (") + percentText(f.stepHundredths) + u')';
    if (f.speed)
        parts << QStringLiteral("Speed: %1 fps").arg(*f.speed);
    if (f.projectedSize)
        parts << QStringLiteral("Projected size: %1 MB").arg(*f.projectedSize);
    if (f.remainingSeconds)
        parts << QStringLiteral("Remaining: ") + durationText(*f.remainingSeconds);
    for (const QString& part : parts)
        line += QStringLiteral("  ") + part;
    return line;
}

QString progressJson(const TerminalFigures& f) {
    auto orNull = [](const std::optional<qint64>& v) {
        return v ? QJsonValue(double(*v)) : QJsonValue(QJsonValue::Null);
    };
    const QJsonObject object{
        {QStringLiteral("task"), f.output},
        {QStringLiteral("step"), f.step},
        {QStringLiteral("step_percent"), f.stepHundredths / 100.0},
        {QStringLiteral("percent"), f.hundredths / 100.0},
        {QStringLiteral("speed_fps"), orNull(f.speed)},
        {QStringLiteral("projected_size_mb"), orNull(f.projectedSize)},
        {QStringLiteral("remaining_seconds"), orNull(f.remainingSeconds)},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace vireo::cli
