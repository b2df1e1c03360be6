/*
 * Asks for one of a title's audio lines and splits the chosen line into the values the record and
 * the encoder need. An empty list, no answer or an index outside the list all end without a
 * choice.
 */
#include "media/DvdTitleAudioChoice.h"

#include "vocabulary/FieldHelpers.h"

namespace vireo {

namespace {
// MPEG audio streams are numbered from 192 in the program stream, from 0 by the encoder.
constexpr int kFirstMpegAudioStream = 192;
} // namespace

DvdAudioChoice dvdAudioChoice(const QStringList& audioLines, int chosen) {
    // value() gives an empty line for an index out of range, so the fields do not read past the
    // list.
    const QString line = audioLines.value(chosen);
    DvdAudioChoice choice;
    choice.substream = ExtraitMot(line, 4, u',');
    bool ok = false;
    const int number = choice.substream.toInt(&ok);
    // "193" becomes "1", while "128" stays; text that is no number is kept as it stands.
    if (ok && number >= kFirstMpegAudioStream)
        choice.substream = QString::number(number - kFirstMpegAudioStream);
    choice.audioStreams = QString::number(audioLines.size());
    choice.formatTag = ExtraitMot(line, 2, u',');
    choice.channels = ExtraitMot(line, 3, u',');
    return choice;
}

std::optional<DvdAudioChoice> askDvdAudioStream(const QStringList& audioLines,
                                                DvdStreamQuestions& questions) {
    if (audioLines.isEmpty())
        return std::nullopt;
    const std::optional<int> chosen = questions.chooseAudioStream(audioLines);
    if (!chosen || *chosen < 0 || *chosen >= audioLines.size())
        return std::nullopt;
    return dvdAudioChoice(audioLines, *chosen);
}

} // namespace vireo
