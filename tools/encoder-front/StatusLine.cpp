/*
 * Separates status lines from other output that arrives in pieces of arbitrary size. feed collects
 * bytes in m_pending, cuts out the finished lines and gives each to takeLine, which parses a
 * status line or returns the text to pass on. m_pending and m_afterStatus carry over between
 * calls, so one filter serves one stream, and finish comes last to release the unfinished rest.
 */
#include "tools/encoder-front/StatusLine.h"

#include <QRegularExpression>
#include <QString>

namespace vireo::front {

namespace {

// A run of text without a line end would otherwise be held back for ever.
constexpr qsizetype kLongestHeldLine = 64 * 1024;

QByteArrayView trimmedStart(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    return text;
}

} // namespace

bool isStatusLine(QByteArrayView text) {
    return trimmedStart(text).startsWith("Pos:");
}

std::optional<StatusLine> parseStatusLine(QByteArrayView text) {
    // Compiled once and anchored only at the start, so whatever follows the megabytes, such as the
    // A-V figure, is ignored.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*Pos:\s*(-?[0-9.]+)s\s+(\d+)f\s+\(\s*(\d+)%\)\s+([0-9.]+|inf|nan)fps)"
                       R"(\s+Trem:\s*(-?\d+)min\s+(-?\d+)mb)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return std::nullopt;
    StatusLine line;
    line.seconds = match.captured(1).toDouble();
    line.frames = match.captured(2).toLongLong();
    line.percent = match.captured(3).toInt();
    line.fps = match.captured(4).toDouble(); // "inf" and "nan" read as 0
    line.remainingMinutes = match.captured(5).toInt();
    line.projectedMegabytes = match.captured(6).toInt();
    return line;
}

QByteArray StatusLineFilter::takeLine(QByteArrayView line, std::vector<StatusLine>& statusLines) {
    // Only the last line, coming from finish, can lack an end character.
    const QByteArrayView text = line.chopped(line.endsWith('\n') || line.endsWith('\r') ? 1 : 0);
    if (isStatusLine(text)) {
        // A status line cut short yields no figures but is still held back from the log.
        if (const auto status = parseStatusLine(text))
            statusLines.push_back(*status);
        m_afterStatus = true;
        return {};
    }
    // Only a bare line feed right after a status line is dropped: "Pos: ...\r\nDone\n" passes on
    // "Done\n", while a second blank line would be kept.
    const bool closesStatusRun = m_afterStatus && line == "\n";
    m_afterStatus = false;
    return closesStatusRun ? QByteArray() : line.toByteArray();
}

QByteArray StatusLineFilter::feed(QByteArrayView bytes, std::vector<StatusLine>& statusLines) {
    m_pending.append(bytes);
    QByteArray passed;
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i] == '\n' || m_pending[i] == '\r') {
            passed += takeLine(QByteArrayView(m_pending).sliced(start, i + 1 - start), statusLines);
            start = i + 1;
        }
    }
    // The unfinished tail moves to the front and waits for the next call.
    m_pending.remove(0, start);
    if (m_pending.size() > kLongestHeldLine) {
        // An overlong piece is judged by its beginning alone: status text is dropped unparsed,
        // other text goes out without waiting for its end.
        m_afterStatus = isStatusLine(m_pending);
        if (!m_afterStatus)
            passed += m_pending;
        m_pending.clear();
    }
    return passed;
}

QByteArray StatusLineFilter::finish(std::vector<StatusLine>& statusLines) {
    // takeLine only views the bytes, so they are copied before the buffer is cleared.
    const QByteArray rest = m_pending;
    m_pending.clear();
    return rest.isEmpty() ? QByteArray() : takeLine(rest, statusLines);
}

} // namespace vireo::front
