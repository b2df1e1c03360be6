#pragma once
// Vireo's encoder command lines, as the stock MEncoder of the system needs them.
//
// The command lines were made for an MEncoder with a DivX 4 encoder, the lavcdeint filter and a
// native AVI reader that handles FFmpeg's files; Debian's MEncoder 1.5 has none of these. The
// translation is a pure function of the arguments and of what the input file holds.

#include "tools/encoder-front/AviHeader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <vector>

namespace vireo::front {

// Where a command line reads from and writes to.
struct CommandFiles {
    QByteArray input;  // the first file argument; "-" is standard input; empty when none
    QByteArray output; // the value of -o; empty when none
};

CommandFiles commandFilesOf(const QByteArrayList& args);

// Whether an option (with its "-") is followed by a value on MEncoder's command line.
bool optionTakesValue(const QByteArray& option);

// What the translation needs to know of the input.
struct InputFacts {
    bool avi = false;               // a file holding an AVI
    std::vector<AviStream> streams; // its streams in file order
    bool file = false;              // a file, not standard input
};

QByteArrayList translateEncoderArguments(const QByteArrayList& args, const InputFacts& input);

// A DVD title piped in: MPEG program stream on standard input read by MEncoder's own reader.
bool readsMpegPipe(const QByteArrayList& args);

} // namespace vireo::front
