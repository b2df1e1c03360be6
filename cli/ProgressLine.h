#pragma once
// The run's progress on a terminal: one line redrawn in place, or plain lines when the output is
// not a terminal.

#include "pipeline/EncodingRun.h"

namespace vireo::cli {

class ProgressLine {
  public:
    explicit ProgressLine(bool terminal) : m_terminal(terminal) {}
    void show(const RunView& view);
    // Ends the redrawn line so that what follows starts on a line of its own.
    void finish();

    static QString text(const RunView& view);

  private:
    bool m_terminal;
    QString m_last;
    int m_lastPercent = -1;
    QString m_lastStep;
};

} // namespace vireo::cli
