/*
 * Hands a buffer to a descriptor in as many writes as it takes, moving past the accepted bytes
 * after each one.
 */
#include "platform/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace vireo {

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(fd, at, size);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero stops the loop too, as repeating it might never make progress.
        if (count <= 0)
            return false;
        at += count;
        size -= std::size_t(count);
    }
    return true;
}

} // namespace vireo
