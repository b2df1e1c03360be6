#pragma once
// After a task, whether what was written is the whole film: an encoder that ends well can still
// leave a file without its picture, without its sound, or cut short.

#include "pipeline/TaskRecord.h"

#include <QString>
#include <optional>

namespace vireo {

// Within this much of the source's (or the cut's) length an output is whole.
inline constexpr double kLengthTolerance = 0.5;

// What is wrong with the output, in a few words for "Failed: FILE (...)"; nothing when it is
// whole. withSound: whether the task was to keep the sound.
std::optional<QString> outputProblem(const QString& output, const TaskRecord& task,
                                     bool withSound);

} // namespace vireo
