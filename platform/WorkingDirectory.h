#pragma once
// The working directory: the one folder where the tools, scripts, logs and language files live.
// Paths of folders end with "/". The functions here do not change the current directory; the
// program makes the folder current itself.

#include "platform/EmbeddedFiles.h"
#include "platform/ValueStore.h"

#include <QString>

namespace vireo {

// The private per-user folder: $XDG_CACHE_HOME/Vireo/ (default ~/.cache/Vireo/).
QString privateTempFolder();

// The working directory to use: the stored "TempRep", or the private per-user folder (stored
// back) when none is stored or the stored one is a shared temporary folder. The private folder
// is created with mode 0700.
QString TmpRep(ValueStore& store);

// Creates the folder when missing; false when it does not exist afterwards.
bool makeWorkingDirectory(const QString& folder);

struct WorkingDirectoryChange {
    QString tempRep; // the new working directory; empty when nothing changed
    ExtractionResult extraction;
};

// After a failed start-up extraction: the folder "Temp/" inside the folder the user picked
// becomes the working directory, is stored, created and filled. Neither this nor
// changeWorkingDirectory() takes the single-instance lock of the new folder (InstanceLock).
WorkingDirectoryChange recoverWorkingDirectory(ValueStore& store, const QString& picked,
                                               const EmbeddedFiles& source);

// Moves the working set from the current working directory to the picked folder; nothing
// happens when they are the same. A shared temporary folder, or one that another user owns or
// may write to, is refused (extraction.ok false, with the reason) and nothing moves.
WorkingDirectoryChange changeWorkingDirectory(ValueStore& store, const QString& current,
                                              const QString& picked, const EmbeddedFiles& source);

// Removes the start-up set and the generated files from the folder; failures are ignored. The
// lock file "vireo.lock" is never among them.
void effacerFichiers(const QString& folder);

// Removes the frames the player wrote ("00000*.jpg") from the folder.
void NettoyerJPG(const QString& folder);

} // namespace vireo
