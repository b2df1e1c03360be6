#pragma once
// The list file "pocketTaches.txt" that an interrupted run leaves in the working directory is the
// only record of the tasks it did not finish. No new run replaces it unasked: the windows ask
// at start-up whether to resume it or drop it, the terminal refuses until told which.

#include <QString>
#include <optional>

namespace vireo {

QString interruptedListPath(const QString& workDir);
// The file is there and holds something (an empty one has nothing to lose).
bool hasInterruptedList(const QString& workDir);
// The number of tasks it holds (lines that are no task are not counted).
int interruptedTaskCount(const QString& workDir);
// Drops it on purpose; the reason when it cannot be deleted.
std::optional<QString> discardInterruptedList(const QString& workDir);

} // namespace vireo
