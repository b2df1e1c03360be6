#pragma once
// The audio stream of a DVD title: the user picks a line of the title listing's audio list
// ("Track 1 English,AC3,2,128": description, format, channels, stream number).

#include <QString>
#include <QStringList>
#include <optional>

namespace vireo {

struct DvdAudioChoice {
    QString substream;    // the stream for the encoder: the line's number, less 192 from 192 on
    QString audioStreams; // dsMediaAudioStreams: the number of lines offered
    QString formatTag;    // dsMediaAudioFormatTag
    QString channels;     // dsMediaAudioChannels
};

// What the chosen line (index into audioLines) gives.
DvdAudioChoice dvdAudioChoice(const QStringList& audioLines, int chosen);

// How the GUI or the command line is asked for a stream.
class DvdStreamQuestions {
  public:
    virtual ~DvdStreamQuestions() = default;
    // The index of the chosen line, or nothing when the question was left unanswered.
    virtual std::optional<int> chooseAudioStream(const QStringList& audioLines) = 0;
};

// Asks only when there are lines; with none, or no answer, nothing is chosen and the encoder
// takes stream "0".
std::optional<DvdAudioChoice> askDvdAudioStream(const QStringList& audioLines,
                                                DvdStreamQuestions& questions);

} // namespace vireo
