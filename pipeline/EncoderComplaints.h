#pragma once
// Why the encoder gave up on a task, as it wrote it in the run's error log.

#include <QString>

namespace vireo {

// Adds a line of the run's own to the error log, where the encoder's messages go.
void appendToErrorLog(const QString& workDir, const QString& line);

// The error log's size now: where the next task's messages will start.
qint64 errorLogEnd(const QString& workDir);

// The encoder's first complaint in the error log after `from` (the task's messages), the one
// the others follow from; empty when it did not complain.
QString encoderComplaintSince(const QString& workDir, qint64 from);

} // namespace vireo
