#pragma once
// Writing a whole buffer to a file descriptor: one write may take only part of it, or be
// interrupted by a signal before it wrote anything. Plain POSIX, for the small tools too.

#include <cstddef>

namespace vireo {

// False when the descriptor refused the rest (a closed pipe, a full disk); errno tells why.
bool writeAll(int fd, const void* data, std::size_t size);

} // namespace vireo
