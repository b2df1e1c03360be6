#pragma once

#include <QString>

namespace vireo {

// The listing the title lister writes in the working directory.
inline constexpr char kTitleListingFile[] = "Temp.txt";

// Runs "vstrip.exe -l -i<ifoPath>" of the working directory, there, with its output written to
// "Temp.txt". Gives the empty text when the listing was written, else what went wrong (the
// lister's own message when it has one).
QString runTitleLister(const QString& ifoPath, const QString& workDir);

} // namespace vireo
