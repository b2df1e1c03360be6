#pragma once
// Before each task of a run, what the encoder front must know of the task's source (its streams,
// sizes, rates, length) is read here and handed over in the working directory: the front then
// starts without loading FFmpeg's libraries, and the check of the output finds the same facts
// remembered instead of reading the source once more.

#include "pipeline/TaskRecord.h"

#include <QString>

namespace vireo {

// For a run's `beforeTask`. Nothing is handed over for a DVD title (the front reads it from its
// standard input) or a source FFmpeg cannot read (the front says why itself).
void handOverSourceFacts(const TaskRecord& task, const QString& workDir);

} // namespace vireo
