#pragma once

#include <QString>

namespace vireo::launcher {

// Runs "mencodersh.exe temp.sh" from the working directory at idle priority and waits for it
// without a time limit. False when the shell cannot be started.
bool runEncodingScript(const QString& workDir);

} // namespace vireo::launcher
