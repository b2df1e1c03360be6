#pragma once
// The subtitle code page (`encoding`) at start: the code page of the user's locale, named as the
// encoder's subtitle option and the help window's code page list name it.

#include <QString>

namespace vireo {

// "UTF-8" → "utf8", "ISO-8859-5" → "iso8859-5", "CP1251" or "WINDOWS-1251" → "cp1251", with
// "cp1252" given as "latin1" and "cp1255" as "iso8859-8-i"; plain ASCII ("ANSI_X3.4-1968", the
// "C" locale's) as "latin1", of which it is the first half; any other name in lower case.
QString subtitleCodePageOfCodeset(const QString& codeset);

// The same for this process's locale (nl_langinfo(CODESET)).
QString systemSubtitleCodePage();

} // namespace vireo
