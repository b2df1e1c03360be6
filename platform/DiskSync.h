#pragma once
// Flushing files to the disk, so that a file replaced by a rename survives a power cut as either
// the old content or the new one, never as an empty or half-written file.

#include <QByteArray>

namespace vireo {

// Flushes an open file's content to the disk; false (errno set) when the disk refused it.
bool syncFileToDisk(int fd);

// Flushes the folder's entries (a rename into it) to the disk. Best effort: by then the new file
// is in place and flushed, so a failure can only bring back the old file after a power cut.
void syncFolderToDisk(const QByteArray& folderPath);

} // namespace vireo
