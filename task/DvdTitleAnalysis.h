#pragma once
// The DVD branch of the source analysis: from the path of a title's first part to the title
// base and part count (closing gaps on disk), the stream listing, the duration, the output named
// after the title and its chapter file.

#include "media/DvdTitleListing.h"
#include "pipeline/TaskRecord.h"

#include <QString>
#include <optional>

namespace vireo {

struct DvdTitleAnalysis {
    DvdTitle title;    // base path and part count; the audio stream stays "0" until chosen
    QString titleInfo; // the title information file, empty when there is none
    // Duration in ms (Vidsize): the frame count of the title information file at 40 ms a frame,
    // replaced by the listing's durations when it has any.
    std::optional<qint64> durationMs;
    DvdTitleListing listing;
    bool listingRead = false; // the listing was written and read (up to an error in it)
    QString listerNote;       // why the listing is empty, when the lister could not read the IFO
    QString output;           // named after the title; empty without a title information file
    QString chapterFile;      // written beside output
    QString error;            // the analysis stopped here; what was found before stays
};

// partPath is the title's first part (<base>_1.vob); workDir holds "vstrip.exe" and gets
// "Temp.txt".
DvdTitleAnalysis analyseDvdTitle(const QString& partPath, const QString& workDir);

} // namespace vireo
