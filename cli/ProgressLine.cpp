#include "cli/ProgressLine.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace vireo::cli {

ProgressLine::ProgressLine(ProgressMode mode) : m_mode(mode) {
    m_runClock.start();
    m_taskClock.start();
}

void ProgressLine::show(const RunView& view) {
    if (m_mode == ProgressMode::Quiet || view.task == 0)
        return;
    TerminalFigures figures = terminalFigures(view, m_runClock.elapsed());
    // The encoder's last projection stands until it gives another: between two of its
    // reports (and after its end) the task still has one to show.
    if (figures.task == m_last.task && !figures.projectedSize)
        figures.projectedSize = m_last.projectedSize;
    const TerminalFigures before = std::exchange(m_last, figures);
    switch (m_mode) {
    case ProgressMode::Terminal:
        if (figures != before) {
            std::printf("\r%s\033[K", progressLineText(figures).toUtf8().constData());
            m_lineOpen = true;
        }
        break;
    case ProgressMode::Plain:
        // Plain lines only when the overall figure, the task or the step moves, so logs stay
        // short.
        if (figures.hundredths / 100 != before.hundredths / 100 || figures.task != before.task ||
            figures.step != before.step)
            print(progressLineText(figures));
        break;
    case ProgressMode::Json:
        // A task whose script has not named its first step yet has no figures of its own.
        if (figures != before && !figures.step.isEmpty())
            print(progressJson(figures));
        break;
    case ProgressMode::Quiet:
        break;
    }
    std::fflush(stdout);
}

void ProgressLine::taskEnded(int task, const QString& output, bool written) {
    // The tasks run one after another: this one began when the one before it ended.
    const qint64 elapsed = m_taskClock.restart();
    if (m_mode == ProgressMode::Quiet)
        return;
    const QFileInfo file(output);
    // A projection made for another task is not this one's.
    const bool projected = m_last.task == task && m_last.projectedSize;
    if (m_mode == ProgressMode::Json) {
        // The last update of a task: a reader learns it has ended without parsing the text lines.
        QJsonObject done{{"task", output},
                         {"done", true},
                         {"written", written},
                         {"elapsed_seconds", double(elapsed) / 1000}};
        if (written)
            done.insert("size_mb", double(file.size()) / (1024 * 1024));
        print(QString::fromUtf8(QJsonDocument(done).toJson(QJsonDocument::Compact)));
        return;
    }
    if (!written)
        return;
    QString line = QStringLiteral("Done: ") + file.fileName() + QStringLiteral(" in ") +
                   elapsedText(elapsed) + QStringLiteral(", ") + megabytesText(file.size());
    if (projected)
        line += QStringLiteral(" (projected %1 MB)").arg(*m_last.projectedSize);
    finish();
    print(line);
}

void ProgressLine::runEnded() {
    if (m_mode == ProgressMode::Quiet || m_mode == ProgressMode::Json)
        return;
    finish();
    print(QStringLiteral("Elapsed: ") + elapsedText(m_runClock.elapsed()));
}

void ProgressLine::print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void ProgressLine::finish() {
    if (m_lineOpen)
        std::printf("\n");
    m_lineOpen = false;
    std::fflush(stdout);
}

} // namespace vireo::cli
