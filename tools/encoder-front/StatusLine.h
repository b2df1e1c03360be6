#pragma once
// MEncoder's per-frame status lines on its standard output:
//   "Pos:   4.8s    124f (100%)  0.00fps Trem:   0min   0mb  A-V:0.016 [159:31]"
// each ended by a carriage return, so that a terminal overwrites them in place.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace vireo::front {

struct StatusLine {
    double seconds = 0; // position in the input
    long long frames = 0;
    int percent = 0;
    double fps = 0;
    int remainingMinutes = 0;
    int projectedMegabytes = 0;
};

bool isStatusLine(QByteArrayView text);
// The figures of a status line; nothing when the text is not one or is cut short.
std::optional<StatusLine> parseStatusLine(QByteArrayView text);

// Splits MEncoder's output at carriage returns and line feeds, keeps the status lines back and
// passes every other line on unchanged. The line feed that ends a run of status lines goes with
// them, so the log gets no blank line in their place.
class StatusLineFilter {
  public:
    // Returns the text to pass on; the complete status lines found are appended to statusLines.
    QByteArray feed(QByteArrayView bytes, std::vector<StatusLine>& statusLines);
    // The rest at the end of the output, a last line without its end included.
    QByteArray finish(std::vector<StatusLine>& statusLines);

  private:
    QByteArray takeLine(QByteArrayView line, std::vector<StatusLine>& statusLines);

    QByteArray m_pending;
    bool m_afterStatus = false;
};

} // namespace vireo::front
