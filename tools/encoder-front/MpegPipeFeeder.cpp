/*
 * Relays standard input through a pipe to another process and appends a closing pack. open() must
 * succeed before start(), which gives the write end to a copying thread; the destructor waits for
 * that thread.
 */
#include "tools/encoder-front/MpegPipeFeeder.h"

#include "platform/WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vireo::front {

namespace {

// An MPEG-2 pack header followed by a video packet that holds only a sequence end code.
constexpr unsigned char kSequenceEndPack[] = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04, 0x00, 0x04,
                                              0x01, 0x01, 0x89, 0xC3, 0xF8, 0x00, 0x00, 0x01, 0xE0,
                                              0x00, 0x07, 0x81, 0x00, 0x00, 0x00, 0x00, 0x01, 0xB7};

} // namespace

MpegPipeFeeder::~MpegPipeFeeder() {
    if (m_thread.joinable())
        m_thread.join();
    closeReadEnd();
    if (m_write >= 0)
        ::close(m_write);
}

int MpegPipeFeeder::open() {
    int fds[2];
    // Close-on-exec keeps the write end out of the child; a copy left open there would keep its
    // input from ever ending.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    m_read = fds[0];
    m_write = fds[1];
    return m_read;
}

// While this process keeps a read end, writes do not fail when the reader quits: the thread would
// block on a full pipe, and the destructor's join with it.
void MpegPipeFeeder::closeReadEnd() {
    if (m_read >= 0)
        ::close(m_read);
    m_read = -1;
}

void MpegPipeFeeder::start() {
    const int out = m_write;
    // The thread now owns the descriptor and closes it, so the destructor must not.
    m_write = -1;
    m_thread = std::thread([out] {
        static unsigned char buffer[1 << 16];
        bool open = true;
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            if (!writeAll(out, buffer, size_t(count))) {
                open = false; // MEncoder stopped reading
                break;
            }
        }
        if (open)
            writeAll(out, kSequenceEndPack, sizeof kSequenceEndPack);
        ::close(out);
    });
}

} // namespace vireo::front
