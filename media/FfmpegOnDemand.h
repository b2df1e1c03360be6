#pragma once
// FFmpeg's libraries are loaded at their first call, not at a program's start.

namespace vireo {

// Loads them on a thread of their own now, for a program that will read a file soon and has
// other work to do first; a call that comes before they are loaded waits for them.
void loadMediaLibrariesInBackground();

} // namespace vireo
