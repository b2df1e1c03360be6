/*
 * Performs a trial read in a forked child and judges by how the child ended, so a crash inside the
 * library stays out of the calling process.
 */
#include "LibraryReadProbe.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vstrip {

namespace {
void quiet(void*, dvd_logger_level_t, const char*, va_list) {}
} // namespace

bool libraryReadSurvives(const std::filesystem::path& folder, int titleSet) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Only the outcome matters here; the parent's read reports the library's errors.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0)
            dup2(null, STDERR_FILENO);
        const dvd_logger_cb logger{quiet};
        if (dvd_reader_t* dvd = DVDOpen2(nullptr, &logger, folder.c_str())) {
            if (ifo_handle_t* ifo = ifoOpen(dvd, titleSet))
                ifoClose(ifo);
            DVDClose(dvd);
        }
        // Reached whether or not the opens succeeded, so an ordinary refusal counts as survival.
        // _exit also keeps the child from flushing stdio buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    // A child killed by a signal has not exited, so WIFEXITED is false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace vstrip
