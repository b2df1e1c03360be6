#include "cli/ProgressLine.h"

#include <cstdio>

namespace vireo::cli {

QString ProgressLine::text(const RunView& view) {
    constexpr int kBarWidth = 20;
    const int filled = qBound(0, view.percent, 100) * kBarWidth / 100;
    QString line = u'[' + QString(filled, u'#') + QString(kBarWidth - filled, u'.') +
                   QStringLiteral("] %1%").arg(view.percent, 3);
    for (const QString& part :
         {view.outputName, view.panels[0], view.panels[1], view.panels[2], view.message})
        if (!part.isEmpty() && part != u" (0,00%)")
            line += QStringLiteral("  ") + part;
    return line;
}

void ProgressLine::show(const RunView& view) {
    const QString line = text(view);
    if (line == m_last)
        return;
    m_last = line;
    if (m_terminal) {
        std::printf("\r%s\033[K", line.toUtf8().constData());
    } else {
        // Plain lines only when the overall figure or the step moves, so logs stay short.
        if (view.percent == m_lastPercent && view.stepLabel == m_lastStep)
            return;
        std::printf("%s\n", line.toUtf8().constData());
    }
    m_lastPercent = view.percent;
    m_lastStep = view.stepLabel;
    std::fflush(stdout);
}

void ProgressLine::finish() {
    if (m_terminal && !m_last.isEmpty())
        std::printf("\n");
    std::fflush(stdout);
}

} // namespace vireo::cli
