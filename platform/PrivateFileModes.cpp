/*
 * Tightens the process's umask, which can be read only by setting it, hence two calls.
 */
#include "platform/PrivateFileModes.h"

#include <sys/stat.h>

namespace vireo {

void keepFilesPrivate() {
    const mode_t mask = ::umask(0);
    ::umask(mask | S_IWGRP | S_IWOTH);
}

} // namespace vireo
