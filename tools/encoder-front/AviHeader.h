#pragma once
// The stream list of an AVI file, read from the "strh" chunks of its header list.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vireo::front {

enum class AviStreamKind { Video, Audio, Other };

struct AviStream {
    AviStreamKind kind = AviStreamKind::Other;
    QByteArray compression; // a video stream's FourCC in its format chunk ("FMP4"), else empty
    bool operator==(const AviStream&) const = default;
};

// The streams in file order, from the first bytes of a file; nothing when the bytes do not
// start an AVI file ("RIFF" ... "AVI ") or its header list cannot be read.
std::optional<std::vector<AviStream>> aviStreamsOf(const QByteArray& fileStart);

// The same from a file on disk; nothing for anything but a readable regular AVI file.
std::optional<std::vector<AviStream>> aviStreamsOfFile(const QString& path);

} // namespace vireo::front
