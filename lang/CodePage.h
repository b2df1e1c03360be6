#pragma once
// 8-bit (and double-byte) Windows code pages to and from Unicode, through iconv.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vireo {

// The bytes read in the code page (an iconv name such as "CP1251"). A byte sequence the code page
// does not define becomes U+FFFD and decoding goes on; an unknown code page gives nothing.
std::optional<QString> decodeCodePage(const QByteArray& bytes, const QString& codePage);

// The text written in the code page, or nothing when a character has no place in it.
std::optional<QByteArray> encodeCodePage(const QString& text, const QString& codePage);

} // namespace vireo
