#pragma once
// The source analysis: what choosing a source does to the next task. The first source is probed
// (the media probe, else the identify probe), or analysed as a DVD title when its path holds
// ".vob"; the output size is fitted to the device, the video quality capped at the source's bit
// rate, the audio settings lowered for poor sources, subtitle files beside the source and a
// choice of audio streams offered.

#include "task/SourceQuestions.h"

#include <QString>

namespace vireo {

class NextTask;
class SettingsModel;
struct OtherSource;

struct AnalysisOutcome {
    // False when the analysis stopped on an error: the values set before stay, and the busy flag
    // stays set, so that choosing sources gives up on the file.
    bool completed = true;
    QString error;
};

// Puts the source into the source field and analyses it. The identify probe and the DVD title
// lister run in workDir.
AnalysisOutcome analyseSource(NextTask& task, const QString& source, const QString& workDir,
                              SourceQuestions& questions);

// A source chosen together with the first, analysed for the numbers its own task record
// carries: output size, duration, frame rate, FourCC and the quality its bit rate reaches. The
// settings are read, never changed.
OtherSource analyseOtherSource(const QString& source, const SettingsModel& settings,
                               const QString& workDir);

// The stream chooser's answers, also when they come after the analysis has ended. Each gives
// false, changing nothing, for a line that is not offered.
// Audio: the stream for the encoder (nb_audio from 1; for a DVD title its substream).
bool applyAudioStreamChoice(NextTask& task, int line);
// DVD subtitles: the option that burns the title's subtitle stream of this line (-sid from 0).
// Outside DVD mode there is no stream to burn: the option is emptied.
bool applyDvdSubtitleChoice(NextTask& task, int line);

// The subtitle dialog's choice of a file; false (and nothing changes) for a path a task record
// could not give back unchanged.
[[nodiscard]] bool chooseSubtitleFile(NextTask& task, const QString& path);

} // namespace vireo
