/*
 * Picks what the subtitle button offers from the task's DVD mode and stream list, and calls
 * notifyChanged() where it empties a field.
 */
#include "task/SubtitleButton.h"

#include "task/NextTask.h"

namespace vireo {

SubtitleOffer subtitleButtonPressed(NextTask& task) {
    if (!task.modeDVD)
        return SubtitleOffer::FileDialog;
    if (!task.subtitleChoices.isEmpty())
        return SubtitleOffer::DvdStreams;
    task.sub.clear();
    task.notifyChanged();
    return SubtitleOffer::Nothing;
}

void subtitleDialogCancelled(NextTask& task) {
    task.subtitleHint.clear();
    task.notifyChanged();
}

} // namespace vireo
