#pragma once
// The working directory stays taken while a run's own processes live, even when the vireo-cli or
// GUI that started them is gone. The launcher's "-e" run holds a shared lock on "vireo-run.lock"
// through a descriptor that the script shell, the encoder and everything they start inherit; the
// lock lasts until the last of them ends. A newcomer that could take the lock exclusively knows
// that no run is left.

#include <QString>

namespace vireo {

inline constexpr char kRunLockFileName[] = "vireo-run.lock";

// Takes the shared lock for this process and its children; the descriptor is meant to leak into
// them. False when the file cannot be opened or locked (the run goes on unguarded).
bool holdRunLock(const QString& workDir);

// True while some process still holds the run lock of the folder. A run that has just written its
// last step may need a moment to end, so a held lock is looked at again for a short while.
bool runStillWorking(const QString& workDir);

// The sentence a front end shows when it finds an earlier run at work.
QString runStillWorkingMessage(const QString& workDir);

} // namespace vireo
