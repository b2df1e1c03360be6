#pragma once

#include <QStringList>

namespace vireo::cli {

// vireo-cli run LIST.vireo [...]: encodes a saved task list.
int runRunCommand(QStringList args);
// vireo-cli resume [...]: encodes what the interrupted run left in the list file.
int runResumeCommand(QStringList args);

} // namespace vireo::cli
