#pragma once

#include <QString>

namespace vireo {

// Free space in whole megabytes available to this user where the path is (or would be) written:
// the nearest existing folder of the path is measured. 0 when nothing can be measured.
qint64 EspaceLibreMo(const QString& path);

} // namespace vireo
