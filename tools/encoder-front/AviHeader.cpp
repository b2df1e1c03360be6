#include "tools/encoder-front/AviHeader.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>

namespace vireo::front {

namespace {

// The header list sits at the start of the file; real ones are a few kilobytes, OpenDML
// super-indexes included.
constexpr qsizetype kHeaderReadLimit = 4 * 1024 * 1024;

std::uint32_t littleEndian32(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return std::uint32_t(std::uint8_t(bytes[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

bool fourCCAt(const QByteArray& bytes, qsizetype at, const char* fourCC) {
    return at + 4 <= bytes.size() && bytes.mid(at, 4) == QByteArray(fourCC, 4);
}

AviStreamKind streamKind(const QByteArray& bytes, qsizetype at) {
    if (fourCCAt(bytes, at, "vids"))
        return AviStreamKind::Video;
    if (fourCCAt(bytes, at, "auds"))
        return AviStreamKind::Audio;
    return AviStreamKind::Other;
}

// Reads the chunks of one "LIST strl": the type from "strh", a video format from "strf"
// (a BITMAPINFOHEADER, whose compression FourCC sits at offset 16).
AviStream readStreamList(const QByteArray& bytes, qsizetype at, qsizetype end) {
    AviStream stream;
    while (at + 8 <= end) {
        const qsizetype size = littleEndian32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (size > end - body)
            break;
        if (fourCCAt(bytes, at, "strh") && size >= 4)
            stream.kind = streamKind(bytes, body);
        else if (fourCCAt(bytes, at, "strf") && size >= 20 && stream.kind == AviStreamKind::Video)
            stream.compression = bytes.mid(body + 16, 4);
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return stream;
}

// Walks the chunks between begin and end; each "LIST strl" is one stream.
bool readStreamLists(const QByteArray& bytes, qsizetype begin, qsizetype end,
                     std::vector<AviStream>& streams) {
    qsizetype at = begin;
    while (at + 8 <= end) {
        const qsizetype size = littleEndian32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (size > end - body)
            return false;
        if (fourCCAt(bytes, at, "LIST") && fourCCAt(bytes, body, "strl"))
            streams.push_back(readStreamList(bytes, body + 4, body + size));
        at = body + size + (size & 1);
    }
    return true;
}

} // namespace

std::optional<std::vector<AviStream>> aviStreamsOf(const QByteArray& fileStart) {
    if (!fourCCAt(fileStart, 0, "RIFF") || !fourCCAt(fileStart, 8, "AVI "))
        return std::nullopt;
    // The first chunk after the form type is "LIST" "hdrl" in every AVI writer's output.
    const qsizetype list = 12;
    if (!fourCCAt(fileStart, list, "LIST") || !fourCCAt(fileStart, list + 8, "hdrl"))
        return std::nullopt;
    const qsizetype size = littleEndian32(fileStart, list + 4);
    if (size < 4 || size > fileStart.size() - (list + 8))
        return std::nullopt;
    std::vector<AviStream> streams;
    if (!readStreamLists(fileStart, list + 12, list + 8 + size, streams))
        return std::nullopt;
    return streams;
}

std::optional<std::vector<AviStream>> aviStreamsOfFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray start = file.read(20);
    if (start.size() < 20 || !start.startsWith("RIFF"))
        return std::nullopt;
    const qsizetype headerSize = 20 + qsizetype(littleEndian32(start, 16));
    if (headerSize > kHeaderReadLimit)
        return std::nullopt;
    return aviStreamsOf(start + file.read(headerSize - start.size()));
}

} // namespace vireo::front
