#pragma once
// Compression codes of video streams: their FourCC text and the compressor name shown for it.

#include <QString>
#include <QtGlobal>
#include <span>

namespace vireo {

// The compressor name of a FourCC, whatever its case; "Unknown Codec" for a code not in the table.
QString EvalFourCC(const QString& code);

// The text of a bitmap compression code: 0 to 3 are the uncompressed kinds ("RGB", "RLE8",
// "RLE4", "BITFIELDS"); any other code is its four bytes, least significant first, cut at the
// first zero byte.
QString fourCCText(quint32 code);

// Every key of the compressor table with its name, in table order.
struct FourCCName {
    const char* key;
    const char* name;
};
std::span<const FourCCName> fourCCNames();

} // namespace vireo
