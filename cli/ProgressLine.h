#pragma once
// The run's progress on the terminal: one line redrawn in place on a terminal, plain lines
// elsewhere, JSON lines for scripts, or nothing (--quiet).

#include "cli/TerminalFigures.h"

#include <QElapsedTimer>

namespace vireo::cli {

enum class ProgressMode { Terminal, Plain, Json, Quiet };

class ProgressLine {
  public:
    explicit ProgressLine(ProgressMode mode);
    void show(const RunView& view);
    // Task `task` (from 1) no longer runs, shown or not: its time (since the task before it
    // ended) and its output's size against its last projection. `output` is the file it was to
    // write; `written` whether that file is whole (a task that broke off, was cut short or left
    // nothing says so itself).
    void taskEnded(int task, const QString& output, bool written);
    // The whole run is over: its time.
    void runEnded();
    // Ends the redrawn line so that what follows starts on a line of its own.
    void finish();

  private:
    void print(const QString& line);

    ProgressMode m_mode;
    QElapsedTimer m_runClock, m_taskClock;
    TerminalFigures m_last;
    bool m_lineOpen = false;
};

} // namespace vireo::cli
