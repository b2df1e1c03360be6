#pragma once

#include <QString>

namespace vireo {

// The listing the title lister writes in the working directory.
inline constexpr char kTitleListingFile[] = "Temp.txt";

struct TitleListerRun {
    // Why there is no listing to read: the lister could not start, hung or crashed, or
    // "Temp.txt" was not written. Empty when the listing can be read.
    QString error;
    // What the lister said when it ended with a failure status, as it does for a title copied
    // without its IFO. Its listing is then empty, which is no error: the title simply offers no
    // streams to choose from.
    QString note;
};

// Runs "vstrip.exe -l -i<ifoPath>" of the working directory, there, with its output written to
// "Temp.txt", which is created whatever the lister finds.
TitleListerRun runTitleLister(const QString& ifoPath, const QString& workDir);

} // namespace vireo
