#pragma once

#include "platform/ValueStore.h"

#include <QString>
#include <QStringList>

namespace vireo::launcher {

// Writes "Etat", "NumEtape" and "EtapeEnCours" as strings under the settings key in one write,
// so that the progress monitor never sees a new state with the previous step.
ValueStore::WriteResult recordStep(ValueStore& store, const QString& state, const QString& step,
                                   const QString& label);

// The cut-marks and chapter files beside a task's output that the final step deletes: its file
// name with ".coup" and ".chap" in place of its ".avi" or ".ogm". Any other output has none, so
// that the output itself is never among them.
QStringList outputLeftovers(const QString& output);

// The final step's clean-up: the output's leftovers, then the working directory's step files.
// Failures are ignored.
void cleanUpFinalStep(const QString& output, const QString& workDir);

} // namespace vireo::launcher
