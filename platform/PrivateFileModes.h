#pragma once
// Files a user's Vireo writes are that user's alone to change. The working directory holds the
// programs and the script that Vireo runs, and the task lists name the commands' files; a user
// whose umask lets others write would hand them those. The mask set here is inherited by every
// program a run starts (launcher, script shell, encoder, FFmpeg), so their files are kept too.

namespace vireo {

// Adds group and other write to the process's umask, keeping whatever else it masks.
void keepFilesPrivate();

} // namespace vireo
