#pragma once
// Vireo's rule for file names, which every layer follows: they compare without regard to case,
// where the file system does not (a DVD title copied as VTS_01_1.VOB or vts_01_1.vob).

#include <QString>
#include <QStringList>

namespace vireo {

// Names of the entries of a folder (files, folders, hidden ones too) equal to `name` without
// regard to case: Vireo compares file names that way, the file system does not.
QStringList entriesNamed(const QString& folder, const QString& name);

// The path as it is on disk when only the case of its file name differs (VTS_01_1.VOB for
// vts_01_1.vob); the path unchanged when it exists or has no such twin.
QString existingPathIgnoringCase(const QString& path);

} // namespace vireo
