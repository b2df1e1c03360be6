#pragma once
// The four progress values the encoder reports (MencoderPos, MencoderTrem, MencoderSize,
// MencoderSpeed), computed at each status update from how far the input has been read.

#include <cstdint>
#include <optional>

namespace vireo::front {

struct ProgressFigures {
    std::uint32_t pos = 0;   // fraction read x 10000, truncated
    std::uint32_t trem = 0;  // remaining minutes, truncated
    std::uint32_t size = 0;  // projected output size in MB of 1024 x 1024 bytes, truncated
    std::uint32_t speed = 0; // frames per second, rounded
    bool writePos = false;   // the position is written only when it is not 0
};

// The fraction of the input read: 0 for lengths of 1000 bytes or less, as for a pipe.
double fractionRead(long long position, long long length);

// Decides at each status update whether the values are written, and with what.
class ProgressTracker {
  public:
    // fraction: of the input read; seconds: since encoding began; frames: decoded so far;
    // bytesWritten: the output's size so far. Nothing when the values are to be left as they are.
    std::optional<ProgressFigures> update(double fraction, double seconds, long long frames,
                                          long long bytesWritten);

  private:
    long long m_lastPos = 100;
};

} // namespace vireo::front
