// vstrip.exe -l -i<path of VTS_NN_0.IFO>: lists the title set's video, audio and subtitle streams
// and durations (layout in TitleSetListing.h). The path may also follow "-i" as the next argument;
// the names of the title files may be in any case. Failures: a message on stderr, status 1.

#include "LibraryReadProbe.h"
#include "TitleSetListing.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "vstrip.exe: %s\n", message.c_str());
    return 1;
}

// Only A to Z change, whatever the locale, so the bytes of a UTF-8 name beyond ASCII pass through
// untouched.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The title set number of a name like VTS_01_0.IFO, any case.
std::optional<int> titleSetNumber(const std::string& name) {
    const std::string n = lower(name);
    // The length is tested first, so that the fixed positions exist: "vts_" at 0 to 3, two digits
    // at 4 and 5, "_0.ifo" from 6.
    if (n.size() != 12 || n.compare(0, 4, "vts_") != 0 || n.compare(6, 6, "_0.ifo") != 0 ||
        !std::isdigit(static_cast<unsigned char>(n[4])) ||
        !std::isdigit(static_cast<unsigned char>(n[5])))
        return std::nullopt;
    // "vts_12_0.ifo" gives 1 * 10 + 2 = 12. A result of 0 is refused below, since libdvdread takes
    // title set 0 for the disc's video manager.
    const int number = (n[4] - '0') * 10 + (n[5] - '0');
    return number >= 1 ? std::optional<int>(number) : std::nullopt;
}

// The entry of folder whose name equals name without regard to case.
std::optional<fs::path> findIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    // The exact spelling wins; the folder is scanned only when it names no regular file.
    if (fs::is_regular_file(folder / name, error))
        return folder / name;
    // increment overwrites error before the condition tests it, so a failed is_regular_file on one
    // entry does not end the scan, while a failure to open or advance does.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().filename().string()) == lower(name) && it->is_regular_file(error))
            return it->path();
    return std::nullopt;
}

bool hasTitleSetSignature(const fs::path& file) {
    char signature[12] = {};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than 12 bytes fails the read, and the comparison is not reached.
    return in.read(signature, sizeof signature) && std::memcmp(signature, "DVDVIDEO-VTS", 12) == 0;
}

// libdvdread's own messages would only confuse the listing; the last error explains a failure.
std::string g_lastLibraryError;
void keepLibraryError(void*, dvd_logger_level_t level, const char* pattern, va_list args) {
    if (level != DVD_LOGGER_LEVEL_ERROR)
        return;
    // A longer message is cut to 511 characters, and each error replaces the one before.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    g_lastLibraryError = buffer;
}

std::string withLibraryError(const std::string& message) {
    return g_lastLibraryError.empty() ? message : message + " (" + g_lastLibraryError + ")";
}

struct Arguments {
    bool list = false;
    std::string ifo;
};

std::optional<Arguments> parse(int argc, char* argv[]) {
    Arguments args;
    // The last path given wins. A lone "-i" at the end matches no branch, as the third needs more
    // than two characters, so it leads to the usage message.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-l")
            args.list = true;
        else if (arg == "-i" && i + 1 < argc)
            args.ifo = argv[++i];
        else if (arg.size() > 2 && arg.compare(0, 2, "-i") == 0)
            args.ifo = arg.substr(2);
        else
            return std::nullopt;
    }
    if (!args.list || args.ifo.empty())
        return std::nullopt;
    return args;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<Arguments> args = parse(argc, argv);
    if (!args)
        return fail("usage: vstrip.exe -l -i<path of VTS_NN_0.IFO>");

    const fs::path given(args->ifo);
    const std::optional<int> titleSet = titleSetNumber(given.filename().string());
    if (!titleSet)
        return fail(args->ifo + ": not the information file of a title set (VTS_NN_0.IFO)");
    // A bare file name has an empty parent path, which cannot be opened as a folder.
    const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
    const std::optional<fs::path> ifoFile = findIgnoringCase(folder, given.filename().string());
    if (!ifoFile)
        return fail(args->ifo + ": no such file");
    if (!hasTitleSetSignature(*ifoFile))
        return fail(ifoFile->string() + ": not a DVD title set information file");

    if (!vstrip::libraryReadSurvives(folder, *titleSet))
        return fail(ifoFile->string() + ": damaged title set information");
    const dvd_logger_cb logger{keepLibraryError};
    // The library gets the folder here and the number in ifoOpen; ifoFile serves only the checks
    // and the messages.
    dvd_reader_t* dvd = DVDOpen2(nullptr, &logger, folder.c_str());
    if (!dvd)
        return fail(withLibraryError(folder.string() + ": cannot open the DVD folder"));
    ifo_handle_t* ifo = ifoOpen(dvd, *titleSet);
    // listTitleSet needs vtsi_mat, so a handle without it counts as damaged too, and still has to
    // be closed.
    if (!ifo || !ifo->vtsi_mat) {
        if (ifo)
            ifoClose(ifo);
        DVDClose(dvd);
        return fail(withLibraryError(ifoFile->string() + ": damaged title set information"));
    }
    for (const std::string& line : vstrip::listTitleSet(*ifo))
        std::printf("%s\n", line.c_str());
    // The handle goes before the reader it was opened from.
    ifoClose(ifo);
    DVDClose(dvd);
    // printf buffers its output, so a write failure such as a full disk may show only here.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
