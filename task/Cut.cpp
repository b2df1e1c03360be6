/*
 * Turns two marks in seconds into the task's cut: marks at 60 and 90 give Coup1 "60" and Coup2
 * "30".
 */
#include "task/Cut.h"

#include "task/NextTask.h"

namespace vireo {

QString cutTimeLabel(int p) {
    const int h = p / 3600;
    const int m = (p - 3600 * h) / 60;
    const int s = p - 3600 * h - 60 * m;
    return QStringLiteral("%1:%2:%3").arg(h).arg(m).arg(s);
}

bool applyCut(NextTask& task, int beginning, int end) {
    if (end <= beginning)
        return false;
    task.Coup1 = QString::number(beginning);
    task.Coup2 = QString::number(end - beginning);
    // Runs once both fields hold the new cut, and before the change is announced.
    task.refreshEstimate();
    task.notifyChanged();
    return true;
}

} // namespace vireo
