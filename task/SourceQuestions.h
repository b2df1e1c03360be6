#pragma once
// What the source analysis and the choice of outputs ask the user. The GUI answers with its
// dialogs, vireo-cli from its flags.

#include "media/DvdTitleAudioChoice.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vireo {

class SourceQuestions : public DvdStreamQuestions {
  public:
    // "Subtitles detected": burn this subtitle file found beside the source into the picture?
    virtual bool useSubtitleFile(const QString& subtitlePath) = 0;

    // chooseAudioStream(lines), from DvdStreamQuestions, offers the stream chooser's audio lines
    // ("Stream 1" ... or a DVD title's audio lines). The index of the chosen line, or nothing
    // while there is no answer: the GUI's chooser is not modal and its Apply calls
    // applyAudioStreamChoice() later.

    // "Attention !": the output file exists already (a warning, nothing is blocked).
    virtual void warnExistingOutput(const QString& path) = 0;

    // A line for the debug log.
    virtual void debugLine(const QString& line) { (void)line; }
};

} // namespace vireo
