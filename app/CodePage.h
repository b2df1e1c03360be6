#pragma once
// The subtitle code page of the user's locale, as the encoder's -subcp names it.

#include <QString>

namespace vireo {

// "UTF-8" -> "utf8", "ISO-8859-15" -> "iso8859-15", "CP1251" -> "cp1251"; "cp1252" becomes
// "latin1" and "cp1255" "iso8859-8-i", as the encoder expects them.
QString subtitleEncodingFor(const QString& codeset);
// The process locale's character set (nl_langinfo(CODESET)).
QString localeCodeset();

} // namespace vireo
