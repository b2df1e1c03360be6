#pragma once
// Starting one task of a run: everything before the launcher is started.

#include "pipeline/EncoderOptions.h"
#include "pipeline/TaskList.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vireo {

inline constexpr char kScriptFileName[] = "temp.sh";
inline constexpr char kListFileName[] = "pocketTaches.txt";

struct TaskStart {
    bool ready = false;
    QString error;     // shown to the user when not ready
    TaskRecord record; // the task that is starting
    EncoderOptions options;
    bool dvd = false;         // modeDVD
    QString outputName;       // file name of the output, for the progress window
    QStringList launcherArgs; // "-e", the end percentage, the output's folder
};

// Writes the list file and "temp.sh" for the first task of the list, in the working directory
// (a path ending with "/"). The task stays first in the list: it is taken off when the launcher
// has been started. `wait` lets callers (and tests) decide how the deletion retries wait.
TaskStart prepareTaskStart(const TaskList& list, const QString& workDir,
                           const EncodeContext& context, bool preview,
                           const std::function<void(int ms)>& wait = {});

} // namespace vireo
