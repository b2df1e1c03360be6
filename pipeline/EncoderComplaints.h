#pragma once
// Why the encoder gave up on each task of the last run, as it wrote it in the error log.

#include <QString>
#include <QStringList>

namespace vireo {

// In task order: the encoder's last complaint before each task's closing separator; empty for a
// task it did not complain about (and nothing at all without a log).
QStringList encoderComplaints(const QString& workDir);

} // namespace vireo
