#pragma once
// The lines of "temp.sh": the encoding script of one task.

#include "pipeline/EncoderOptions.h"
#include "pipeline/TaskRecord.h"

#include <QString>
#include <QStringList>

namespace vireo {

struct ScriptPlan {
    int vieux = 0;          // the run's percentage as this task begins
    int jeune = 100;        // the run's percentage when this task ends
    bool twoPasses = false; // two-pass switch on and video copy off
    bool remux = false;     // re-mux device and not a preview
};

// startState: the run's percentage as the task begins (what the last task ended at).
ScriptPlan planScript(const TaskRecord& record, const EncodeContext& context, bool preview,
                      int startState);

// The script's lines, without line ends.
QStringList buildEncodingScript(const TaskRecord& record, const EncoderOptions& options,
                                const ScriptPlan& plan);

// The final output of a re-mux task: "_" before the extension of fich's file name ("_.avi" for
// any case of ".avi"; "x" gives "x_"), so never fich itself.
QString remuxedPath(const QString& fich);

// The files a task for `device` writes under the output name fich: fich, and on the devices
// whose files get a container step the copy that replaces it.
QStringList filesWrittenFor(const QString& fich, const QString& device);

// "./cat.exe" with the quoted title files of a DVD record, in order, each named as it is on disk
// ("VTS_01_1.VOB" is found for "VTS_01_1.vob").
QString catCommand(const TaskRecord& record);

// The state values the script's step lines announce: the first pass ends 40 % of the way
// through the task's share of the run, a re-muxed task's encoding 92 %. Taken from the task's
// end alone, they would fall below where the task before had ended, and the run's bar would go
// back at every later task.
inline int pass1State(int vieux, int jeune) {
    return vieux + (jeune - vieux) * 100 / 250;
}
inline int lastPassState(int vieux, int jeune) {
    return vieux + (jeune - vieux) * 100 / 108;
}

} // namespace vireo
