// The title lister on the information file of a title set made of random bytes: libdvdread takes
// what it can, and the listing must then stay within what libdvdread handed over. Each input is
// first read in a child process as the lister does, so the run is slower per input.

#include "tools/vstrip/LibraryReadProbe.h"
#include "tools/vstrip/TitleSetListing.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void quiet(void*, dvd_logger_level_t, const char*, va_list) {}

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("vireo-fuzz-" + std::to_string(getpid()) + "-dvd");
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The lister refuses a file without the title set signature before libdvdread sees it, so
    // every input gets it, and the mutations go to the rest.
    {
        std::ofstream out(folder() / "VTS_01_0.IFO", std::ios::binary | std::ios::trunc);
        out.write("DVDVIDEO-VTS", 12);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // A file that kills libdvdread itself is reported by the lister as damaged, before the
    // listing runs; such inputs say nothing about the listing.
    if (!vstrip::libraryReadSurvives(folder(), 1))
        return 0;
    const dvd_logger_cb logger{quiet};
    dvd_reader_t* dvd = DVDOpen2(nullptr, &logger, folder().c_str());
    if (!dvd)
        return 0;
    if (ifo_handle_t* ifo = ifoOpen(dvd, 1)) {
        if (ifo->vtsi_mat)
            (void)vstrip::listTitleSet(*ifo);
        ifoClose(ifo);
    }
    DVDClose(dvd);
    return 0;
}
