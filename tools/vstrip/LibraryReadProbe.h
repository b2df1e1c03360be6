#pragma once

// libdvdread trusts the tables of an information file: some damaged files make it write or read
// through a null pointer inside ifoOpen (seen with program chain tables). The read is tried first
// in a child process, so that such a file is reported as damaged instead of ending the lister.

#include <filesystem>

namespace vstrip {

// True when libdvdread opens title set `titleSet` of `folder` and closes it again without being
// killed by a signal; false also when no child process can be made.
bool libraryReadSurvives(const std::filesystem::path& folder, int titleSet);

} // namespace vstrip
