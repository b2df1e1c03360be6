#pragma once
// The identify probe: the fallback when the media probe fails. The player is run in identify
// mode and its ID_... lines fill the record.

#include "media/EnumVid.h"

#include <QString>
#include <QStringList>

namespace vireo {

struct IdentifyResult {
    bool widthFound = false;
    // A number the player printed that cannot be read; reading stopped there and the fields set
    // before keep their values. The analysis shows it and stops.
    QString conversionError;
};

// Applies the player's identify lines to the record; dsMediaVideoMajorType is left as it was.
// Decimal numbers where whole ones are expected (ID_LENGTH=10.04) count by their whole part.
IdentifyResult readIdentifyLines(const QStringList& lines, EnumVid& record);

inline constexpr int kIdentifyTimeLimitMs = 5000;

// Runs "./mplayer.exe" of the working directory (nothing runs when it is missing) on the
// file, with the working directory current, and reads what it prints. A player that does not end
// within the time limit is killed and what it printed so far is read; one that cannot start
// leaves the record as it was.
IdentifyResult identifyProbe(const QString& path, EnumVid& record, const QString& workDir,
                             int timeLimitMs = kIdentifyTimeLimitMs);

} // namespace vireo
