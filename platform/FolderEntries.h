#pragma once

#include <QString>
#include <QStringList>

namespace vireo {

// Names of the entries of a folder (files, folders, hidden ones too) equal to `name` without
// regard to case: Vireo compares file names that way, the file system does not.
QStringList entriesNamed(const QString& folder, const QString& name);

} // namespace vireo
