#pragma once
// The pictures and sound of a two-pass encoding, decoded and filtered once. The first pass
// keeps what its decoding process makes in a file of the working folder, beside feeding its own
// encoder; the second pass encodes from that file instead of decoding the source again, which
// on two cores is most of a pass. The file is kept only where it is small next to the disk's
// free space, and read only when it is whole and was made from the same source, unchanged, by
// the very decoding the second pass would run; else the second pass decodes as ever. Either
// way the second pass's output is the same, byte for byte.

#include "tools/encoder-front/EncoderJob.h"
#include "tools/encoder-front/FfmpegCommand.h"
#include "vocabulary/ToolContract.h"

#include <QByteArray>
#include <QByteArrayList>

namespace vireo::front {

using tools::kPassPicturesFile;
using tools::kPassPicturesNoteFile;

// Whether bytes of pictures and sound may be kept in the folder: a quarter of its free space
// at most, and never more than a few gigabytes.
bool roomForPassPictures(double bytes, const QByteArray& folder = ".");

// The decoding process's arguments (ending in "-f nut pipe:1") writing the same stream into the
// file too; a file that cannot be written (a full disk) leaves the pipe alone.
QByteArrayList decoderKeepingPictures(QByteArrayList decoder);

// The encoding process's arguments (reading "-f nut -i pipe:0") reading the kept file instead.
QByteArrayList encoderReadingPictures(QByteArrayList encoder);

// What the note of a kept file says: the decoding that made it (its scratch files' names left
// out: each pass names them after itself), the identity (device, inode, size, modification
// time) of the source and of the subtitles' font, and the subtitles as converted; empty when
// the source cannot be read.
QByteArray passPicturesNote(const QByteArrayList& decoder, const EncoderJob& job,
                            const JobFiles& files);

// Whether a NUT file ends with the index its muxer writes last: a file cut short by a full
// disk or a stop does not.
bool isWholeNut(const QByteArray& path);

// After a first pass that ended well: notes what the file holds, or removes it when it is not
// whole.
void notePassPictures(const QByteArray& note);

// For a second pass: whether the kept file is whole and holds what this note describes.
bool passPicturesMatch(const QByteArray& note);

// Removes the file and its note (after a second pass, or what an earlier task left).
void forgetPassPictures();

} // namespace vireo::front
