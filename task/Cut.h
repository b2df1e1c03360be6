#pragma once
// The cut of the next task: the part of the source between two marks, kept as start and length
// in whole seconds (Coup1, Coup2).

#include <QString>

namespace vireo {

class NextTask;

// "h:m:s" without leading zeros: 3725 s is "1:2:5".
QString cutTimeLabel(int seconds);

// The cut between the marks into Coup1 and Coup2, and the size estimate refreshed; nothing
// changes, and false is returned, when the end is not after the beginning.
bool applyCut(NextTask& task, int beginning, int end);

} // namespace vireo
