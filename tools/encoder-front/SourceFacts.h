#pragma once
// What the encoder front knows of its source before it encodes or identifies it: the facts Vireo
// handed over in the working directory when they are for this very file, else read here with
// FFmpeg's libraries, loaded for the purpose.

#include "vocabulary/facts/SourceFacts.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vireo::front {

using vireo::SourceFacts;
using vireo::SourceStream;

// A file's streams as ffmpeg will find them; nothing with a reason when they cannot be read.
struct ProbedSource {
    std::optional<SourceFacts> facts;
    QString error;
};
ProbedSource probeSource(const QByteArray& path);

} // namespace vireo::front
