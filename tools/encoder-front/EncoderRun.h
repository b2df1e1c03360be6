#pragma once
// One run of the encoder front as encoder: reads the command line, has ffmpeg do the job,
// writes the progress values while it runs and checks what it wrote.

#include "platform/ValueStore.h"

#include <QByteArrayList>

namespace vireo::front {

// Ends the process: 0 when the output was written whole, 1 with one sentence on standard
// error otherwise, or by the signal that ended the front.
[[noreturn]] void runEncoder(const QByteArrayList& args, ValueStore& store);

} // namespace vireo::front
