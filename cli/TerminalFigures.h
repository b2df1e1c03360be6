#pragma once
// The run's figures as the terminal shows them, computed from the run's numbers: full stops,
// megabytes, and a remaining time of the CLI's own (the window keeps its own texts).

#include "pipeline/EncodingRun.h"

#include <QString>
#include <optional>

namespace vireo::cli {

struct TerminalFigures {
    int task = 0;
    QString output;                         // the running task's output path
    QString step;                           // empty before the task's first step
    int stepHundredths = 0;                 // the running step, 0 to 10000
    int hundredths = 0;                     // the whole run, 0 to 10000
    std::optional<qint64> speed;            // fps, once the encoder has reported one above 0
    std::optional<qint64> projectedSize;    // MB
    std::optional<qint64> remainingSeconds; // of the whole run

    bool operator==(const TerminalFigures&) const = default;
};

// The encoder's minutes count once its step is this far along (hundredths of a percent).
inline constexpr int kEncoderFloorFrom = 100;

// Seconds left of the run from the share done so far and the time it took; the encoder's
// own figure (whole minutes, of its running step only) when it says more.
std::optional<qint64> remainingSeconds(int hundredths, qint64 elapsedMs,
                                       std::optional<qint64> encoderMinutes,
                                       int stepHundredths);

TerminalFigures terminalFigures(const RunView& view, qint64 elapsedMs);

// "42 s", "3 min 20 s", "1 h 5 min".
QString durationText(qint64 seconds);
// A time taken: "0.8 s" under a minute, then as durationText.
QString elapsedText(qint64 milliseconds);
// "45.20%"
QString percentText(int hundredths);
// "1.3 MB" (megabytes of 2^20 bytes, as the encoder counts them).
QString megabytesText(qint64 bytes);

// "[####....]  45%  a.avi  Encoding PASS 1 (45.20%)  Speed: 31 fps  Projected size: 20 MB ..."
QString progressLineText(const TerminalFigures& figures);
// One JSON object on one line, for scripts and front ends.
QString progressJson(const TerminalFigures& figures);

} // namespace vireo::cli
