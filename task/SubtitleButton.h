#pragma once
// The subtitle button of the main window: a DVD title offers its subtitle streams in the stream
// chooser, any other source a subtitle file dialog. The file's and the stream's choices
// themselves are chooseSubtitleFile() and applyDvdSubtitleChoice() (task/SourceAnalysis.h).

namespace vireo {

class NextTask;

enum class SubtitleOffer {
    DvdStreams, // show the stream chooser's subtitle set
    FileDialog, // show the subtitle file dialog
    Nothing     // a DVD title without subtitle streams: the option was emptied
};

// What pressing the button offers. A DVD title without subtitle streams empties `sub`.
SubtitleOffer subtitleButtonPressed(NextTask& task);

// The file dialog was cancelled: the choice stays, the button's hint says "choose" again.
void subtitleDialogCancelled(NextTask& task);

} // namespace vireo
