/*
 * Looks up the known facts of a task's source and passes them on with its identity; an unknown
 * source is skipped silently.
 */
#include "task/SourceHandOver.h"

#include "media/KnownSource.h"
#include "vocabulary/facts/FactsHandOver.h"

namespace vireo {

void handOverSourceFacts(const TaskRecord& task, const QString& workDir) {
    if (task.isDvd())
        return;
    if (const std::optional<KnownSource> known = knownSource(task.sourcePath()))
        handOverFacts(workDir, known->identity, known->facts);
}

} // namespace vireo
