#pragma once
// What makes a conversion impossible before anything is analysed, queued or encoded: a source
// that is not there, not a file, not readable or holds no picture, and an output that cannot be
// written or would destroy a source. Each problem is one plain sentence naming the path, for the
// terminal and the windows alike.

#include <QString>
#include <QStringList>
#include <optional>

namespace vireo {

class NextTask;

// Why this source cannot be converted; nothing when it can. A DVD title part (".vob") is only
// checked as a file: the title analysis reads it in its own way.
std::optional<QString> checkSource(const QString& path);

// One sentence for each source that cannot be converted, in the order given.
QStringList checkSources(const QStringList& paths);

// Why an output of the next task cannot be written: its folder is missing or cannot be written,
// or the output, or the re-muxed copy that the device's container step writes beside it, is one
// of the sources. One sentence a problem.
// With `workDir`, an output among Vireo's own files in its working folder is refused as well.
QStringList checkOutputs(const NextTask& task, const QString& workDir = {});

// Why the next task's sound cannot be copied as it is: with the audio copy switch on, a chosen
// stream an AVI cannot carry (AAC, Opus, Vorbis ...) is refused before anything is queued. One
// sentence a source.
QStringList checkAudioCopy(const NextTask& task);

} // namespace vireo
