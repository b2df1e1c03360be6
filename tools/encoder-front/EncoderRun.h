#pragma once
// One run of the system encoder for the front: translates the arguments, passes MEncoder's
// messages on without its status lines, and writes the progress values while it encodes.

#include "platform/ValueStore.h"

#include <QByteArray>
#include <QByteArrayList>

namespace vireo::front {

// Ends the process with the encoder's exit status (or by the signal that ended the front).
[[noreturn]] void runEncoder(const QByteArray& encoder, const QByteArrayList& args,
                             ValueStore& store);

} // namespace vireo::front
