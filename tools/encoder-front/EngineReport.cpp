#include "tools/encoder-front/EngineReport.h"

#include <QList>
#include <QRegularExpression>

namespace vireo::front {

namespace {

// ffmpeg 'error' level: what made it stop, without its warnings about the source.
constexpr int kErrorLevel = 16;

// The lines a process writes when the other side of its pipe went away or when it is only
// summing up: they follow the real cause and say nothing of it (an encoder whose decoding
// process failed finds no stream in the pipe: "No main startcode found"). Neither does a copy
// of the pictures for a second pass that could not be written: the encoding went on without it.
bool isEcho(const QString& line) {
    static const QRegularExpression echo(
        QStringLiteral(
            "Broken pipe|pipe:[01]|Conversion failed|Error writing trailer|"
            "Error closing file|Terminating thread|Exiting normally|"
            "received signal|Error while filtering|Nothing was written|"
            "Last message repeated|Error marking filters as finished|Slave muxer|Slave '|"
            "No main startcode found"),
        QRegularExpression::CaseInsensitiveOption);
    return echo.match(line).hasMatch();
}

} // namespace

QByteArray engineReportEnvironment(const QByteArray& path) {
    // The value is a list of key=value pairs split at ':'; a backslash keeps one character.
    QByteArray escaped;
    for (char c : path) {
        if (c == ':' || c == '\\' || c == '\'' || c == '=')
            escaped += '\\';
        escaped += c;
    }
    return "FFREPORT=file=" + escaped + ":level=" + QByteArray::number(kErrorLevel);
}

QString engineReason(const QByteArray& report) {
    const QList<QByteArray> lines = report.split('\n');
    static const QRegularExpression prefix(QStringLiteral("^(\\[[^\\]]* @ 0x[0-9a-f]+\\] )+"));
    static const QRegularExpression innerPrefix(QStringLiteral("^(\\[[a-z ]+\\] )?(Error: )?"));
    QString reason;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The report begins with the command line, on the line after this one.
        if (lines[i].startsWith("Command line:")) {
            ++i;
            continue;
        }
        QString line = QString::fromLocal8Bit(lines[i]).trimmed();
        line.remove(prefix);
        line.remove(innerPrefix);
        line = line.trimmed();
        if (line.isEmpty() || isEcho(line))
            continue;
        if (line.endsWith(QLatin1Char('.')))
            line.chop(1);
        reason = line;
    }
    return reason;
}

} // namespace vireo::front
