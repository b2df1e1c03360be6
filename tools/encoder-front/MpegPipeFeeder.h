#pragma once
// Passes a DVD title from this process's standard input on to MEncoder, and ends the stream with
// a sequence end code. MEncoder's MPEG reader only lets go of a picture when the next start
// code arrives, so without one the last picture of the title is lost.

#include <thread>

namespace vireo::front {

class MpegPipeFeeder {
  public:
    MpegPipeFeeder() = default;
    MpegPipeFeeder(const MpegPipeFeeder&) = delete;
    MpegPipeFeeder& operator=(const MpegPipeFeeder&) = delete;
    ~MpegPipeFeeder();

    // Makes the pipe; its read end is what MEncoder gets as standard input. -1 on failure.
    int open();
    // Copies standard input into the pipe on a thread of its own, then closes it.
    void start();
    // The read end belongs to MEncoder once it runs.
    void closeReadEnd();

  private:
    int m_read = -1;
    int m_write = -1;
    std::thread m_thread;
};

} // namespace vireo::front
