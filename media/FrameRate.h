#pragma once
// The frame rate written in an AVI file's first stream header.

#include <QString>

namespace vireo {

// Rate ÷ scale of the first stream header (bytes 128 to 135 of an AVI file) with four decimals
// and a full stop ("23.9760"). "25.000" (three decimals) when the file cannot be read, is too
// short, or the scale is 0. Other files give whatever those bytes make.
QString getFrameRate(const QString& path);

} // namespace vireo
