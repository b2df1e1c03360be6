#pragma once
// A program the front runs (ffmpeg, fc-scan) as a child process whose standard output comes back through a pipe.
// SIGINT, SIGTERM and SIGHUP sent to this process are passed on to it, and the kernel kills it
// should this process die without passing anything on (SIGKILL).

#include <QByteArray>
#include <QByteArrayList>
#include <span>
#include <sys/types.h>

namespace vireo::front {

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Standard input shared with this process, or read from nothing.
    static constexpr int kSharedInput = -1;
    static constexpr int kNoInput = -2;

    // Standard output through a pipe to this process (readOutput).
    static constexpr int kOutputPipe = -1;

    // Runs program with args (argv[0] is the program); standard error is shared, and so is
    // standard input unless another descriptor (or kNoInput) is given for it. Standard output
    // goes to the given descriptor (then readOutput has nothing to read) or to this process.
    // The child's environment is this one's with the "NAME=value" entries added.
    bool start(const QByteArray& program, const QByteArrayList& args, int input = kSharedInput,
               int output = kOutputPipe, const QByteArrayList& addedEnvironment = {});
    pid_t pid() const { return m_pid; }
    // Reads the child's standard output like read(): 0 at its end. Once a signal has been passed
    // on, a child that has not ended within a grace period is killed: one waiting for input,
    // or finishing its file slowly, would otherwise stay.
    long readOutput(char* buffer, unsigned long size);
    // The same for several children at once: reads from whichever has output, and tells which
    // (its index) in `which`; 0 with `which` -1 once every output has ended, -1 on failure.
    // Each output's own end comes as a read of 0 from it.
    static long readAnyOutput(std::span<ChildProcess* const> children, char* buffer,
                              unsigned long size, int& which);
    // Waits for the child to end and gives its wait status.
    int wait();
    // Ends the child at once (SIGKILL).
    void kill();

  private:
    pid_t m_pid = -1;
    int m_output = -1;
    long long m_killAtMs = -1; // end of the grace period, once a signal was passed on
    bool m_killed = false;
    bool m_outputEnded = false;
};

// The terminating signal this process received and passed on, or 0.
int receivedSignal();

// Ends this process as the child ended: with its exit status, with 128 + the signal that killed
// it, or by the signal this process itself received.
[[noreturn]] void endLikeChild(int waitStatus);

} // namespace vireo::front
