#pragma once
// Reads the encoder's command line, in the option dialect of Vireo's scripts, into a job.

#include "tools/encoder-front/EncoderJob.h"

#include <QByteArrayList>
#include <QString>
#include <optional>

namespace vireo::front {

struct ParsedCommandLine {
    std::optional<EncoderJob> job;
    QString error; // one sentence when there is no job
};

ParsedCommandLine parseCommandLine(const QByteArrayList& args);

// "90", "1:30", "0:01:30.5" as seconds; nothing for anything else.
std::optional<double> secondsOf(const QByteArray& text);

} // namespace vireo::front
