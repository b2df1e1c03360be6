#pragma once
// The codec of each audio stream of a file, in file order.

#include <QByteArrayList>
#include <QString>

namespace vireo {

// FFmpeg's codec names ("aac", "mp3" ...); empty when the file cannot be read or has no sound.
QByteArrayList audioCodecsOf(const QString& path);

} // namespace vireo
