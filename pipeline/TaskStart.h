#pragma once
// Starting one task of a run: everything before the launcher is started. The run calls the
// steps in order, retrying the script's removal on a timer, so that nothing here waits.

#include "pipeline/EncoderOptions.h"
#include "pipeline/TaskList.h"
#include "vocabulary/ToolContract.h"

#include <QString>
#include <QStringList>

namespace vireo {

using tools::kListFileName;
using tools::kScriptFileName;

// Attempts at deleting an old "temp.sh", and the wait between two of them.
inline constexpr int kScriptRemovalAttempts = 36;
inline constexpr int kScriptRemovalWaitMs = 360;

struct TaskStart {
    bool ready = false;
    bool refused = false; // the task must not run at all; `error` says why
    QString error;        // shown to the user when not ready
    TaskRecord record;    // the task that is starting
    EncoderOptions options;
    bool dvd = false;         // modeDVD
    QString outputName;       // file name of the output, for the progress window
    QStringList launcherArgs; // "-e", the end percentage, the output's folder
    int startState = 0;       // the run's percentage as the task begins
};

// What a run must never write over, besides the files of the tasks left in its list: those of
// every task it began with (their sources are still the user's), the films of those done, and
// files such as the list it runs.
struct RunFiles {
    QList<TaskRecord> records;
    QStringList kept;
    QStringList films;     // what the tasks done have left (under the device they were made for)
    QStringList filmTasks; // ... and, at the same place, the task that left it (its first fields)
};

// First step, for the first task of the list: its options, its output's old file deleted, and the
// list file written in the working directory (a path ending with "/") with this task first. The
// task stays in the list: it is taken off when the launcher has been started. A task that would
// overwrite a file that a task of the run reads (its own source, another's, a subtitle file) or
// one of `run.kept` is `refused`, `error` says why, and nothing is deleted.
TaskStart beginTaskStart(const TaskList& list, const QString& workDir, const EncodeContext& context,
                         const RunFiles& run = {});

// One attempt at deleting an old "temp.sh"; true when none is left.
bool removeOldScript(const QString& workDir);
QString scriptRemovalError(const QString& workDir);

// Last step: writes "temp.sh" and fills the launcher's arguments; `ready` tells whether it could.
void writeTaskScript(TaskStart& start, const QString& workDir, const EncodeContext& context,
                     bool preview);

// All three at once, with a single attempt at the removal (for callers without an event loop).
TaskStart prepareTaskStart(const TaskList& list, const QString& workDir,
                           const EncodeContext& context, bool preview);

} // namespace vireo
