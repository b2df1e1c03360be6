#pragma once
// Reads the blocks that "ffmpeg -progress" writes ("frame=12", "out_time_us=480000", ...,
// "progress=continue"), arriving in pieces of any size.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace vireo::front {

struct ProgressReport {
    long long frames = 0;
    double outSeconds = 0;  // how much of the output is written, in its own time
    long long bytes = 0;    // the output's size so far
    bool finished = false;  // the last block of the run
};

class FfmpegProgressReader {
  public:
    // The reports of the blocks completed by this piece.
    std::vector<ProgressReport> feed(QByteArrayView bytes);

  private:
    void readLine(const QByteArray& line, std::vector<ProgressReport>& done);

    QByteArray m_pending;
    ProgressReport m_current;
};

} // namespace vireo::front
