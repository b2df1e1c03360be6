#pragma once
// Reads a source's facts as ffmpeg will find them when it encodes the file.

#include "vocabulary/facts/SourceFacts.h"

#include <QByteArray>
#include <chrono>
#include <optional>

struct AVFormatContext;

namespace vireo {

struct DemuxCalls;

// Opens and reads the start of a file; nothing when FFmpeg cannot read it, or, with a deadline,
// cannot read it in time (a program with a window must not hang on a damaged file).
std::optional<SourceFacts>
readSourceFacts(const DemuxCalls& ffmpeg, const QByteArray& path,
                std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

// The facts of a file opened and read as the reader opens it (its streams found): for a program
// that has opened the file for its own reasons.
SourceFacts factsOfOpenedFile(const DemuxCalls& ffmpeg, const AVFormatContext* input);

// Looks for the film's key frame near the middle (SourceFacts::middleKeyFrame) in a file of a
// format whose index makes ffmpeg's seeking exact; moves the file's reading position.
void findMiddleKeyFrame(const DemuxCalls& ffmpeg, AVFormatContext* input, SourceFacts& facts);

} // namespace vireo
