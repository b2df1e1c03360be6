// cat.exe FILE...: writes the files one after the other to standard output, byte for byte. A
// file that cannot be read is named on standard error and skipped; the exit status is then 1.
// The encoding script pipes the title files of a DVD into the encoder through it.

#include "platform/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

enum class Copy { Done, ReadFailed, WriteFailed };

Copy copyToOutput(int fd, char* block) {
    for (;;) {
        const ssize_t n = read(fd, block, kBlockSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Copy::ReadFailed;
        if (n == 0)
            return Copy::Done;
        if (!vireo::writeAll(STDOUT_FILENO, block, std::size_t(n)))
            return Copy::WriteFailed;
    }
}

void report(const char* name, int error) {
    std::fprintf(stderr, "cat.exe: %s: %s\n", name, std::strerror(error));
}

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<char[]> block(new char[kBlockSize]);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            report(argv[i], errno);
            status = 1;
            continue;
        }
        const Copy result = copyToOutput(fd, block.get());
        const int error = errno;
        close(fd);
        if (result == Copy::ReadFailed) {
            report(argv[i], error);
            status = 1;
        } else if (result == Copy::WriteFailed) {
            report("standard output", error);
            return 1;
        }
    }
    return status;
}
