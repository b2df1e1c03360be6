#pragma once
// What the store_writer helper writes, shared with the test that checks what it sees.

#include <QString>
#include <cstdint>
#include <optional>

namespace vireo::storewriter {

inline const QString kKey = QStringLiteral("Software\\Razarora\\Vireo");
inline const QString kSharedText = QStringLiteral("Shared");
inline const QString kSharedNumber = QStringLiteral("SharedNumber");

inline QString countName(int writer) {
    return QStringLiteral("Writer%1Count").arg(writer);
}
inline QString textName(int writer) {
    return QStringLiteral("Writer%1Text").arg(writer);
}
// A number and a text written together in one write, each round.
inline QString pairNumberName(int writer) {
    return QStringLiteral("Writer%1PairNumber").arg(writer);
}
inline QString pairTextName(int writer) {
    return QStringLiteral("Writer%1PairText").arg(writer);
}
inline QString scratchKey(int writer) {
    return kKey + QStringLiteral("\\Writer%1").arg(writer);
}

// Text of a writer's round, full of what the file form has to escape; a torn or misread text
// does not parse back.
inline QString roundText(int writer, int round) {
    return QStringLiteral("w%1 \"q\" C:\\x\\ a=b\r\n\u00e9\u65e5\U0001F600 #%2")
        .arg(writer)
        .arg(round);
}

inline std::optional<int> roundOf(const QString& text, int writer) {
    const qsizetype hash = text.lastIndexOf(u'#');
    bool ok = false;
    const int round = hash < 0 ? 0 : text.mid(hash + 1).toInt(&ok);
    if (!ok || text != roundText(writer, round))
        return std::nullopt;
    return round;
}

inline std::uint32_t roundNumber(int writer, int round) {
    return std::uint32_t(writer) * 1000000u + std::uint32_t(round);
}

} // namespace vireo::storewriter
