#pragma once
// What a run began with, kept in the working directory beside its list file while the run is
// unfinished: a stopped run's list holds only the tasks left, and a resume must still keep the
// files of the tasks already done (their sources, their films) and the list the user ran.

#include "pipeline/TaskStart.h"

#include <QString>
#include <QStringList>

namespace vireo {

// Written when a run starts afresh.
void rememberRunFiles(const QString& workDir, const RunFiles& files);

// For a resume: what the interrupted run began with; the tasks left alone when nothing was kept
// (a list stopped before this was kept).
RunFiles recalledRunFiles(const QString& workDir, const QList<TaskRecord>& left);

// The switches a command turned on and off for the whole run (vireo-cli's --switch and
// --no-switch), which the window's stored switches do not hold: written when a run starts
// afresh from the command line, for its resume.
struct RunSwitches {
    QStringList on, off;
};
void rememberRunSwitches(const QString& workDir, const RunSwitches& switches);
RunSwitches recalledRunSwitches(const QString& workDir);

// When the run has ended, or its list is dropped (the switches too).
void forgetRunFiles(const QString& workDir);

} // namespace vireo
