#pragma once
// What a run began with, kept in the working directory beside its list file while the run is
// unfinished: a stopped run's list holds only the tasks left, and a resume must still keep the
// files of the tasks already done (their sources, their films) and the list the user ran.

#include "pipeline/TaskStart.h"

#include <QString>

namespace vireo {

// Written when a run starts afresh.
void rememberRunFiles(const QString& workDir, const RunFiles& files);

// For a resume: what the interrupted run began with; the tasks left alone when nothing was kept
// (a list stopped before this was kept).
RunFiles recalledRunFiles(const QString& workDir, const QList<TaskRecord>& left);

// When the run has ended, or its list is dropped.
void forgetRunFiles(const QString& workDir);

} // namespace vireo
