#pragma once
// The interface language at start-up: the system locale as the locale table knows it, else the
// language saved in the settings key. The language files themselves are applied elsewhere; a
// missing file leaves the window's own texts.

#include <QString>

namespace vireo {

class ValueStore;

// The Windows locale number text of a POSIX locale name ("fr_BE.UTF-8" -> "0000080c",
// "fr_FR" -> "0000040C"); empty for a locale the table has no row for.
QString windowsLocaleNumber(const QString& posixLocale);
// The process locale as LC_ALL, LC_MESSAGES and LANG give it, in that order.
QString processLocale();
// The locale table: the language code of a locale number text, "en" when no row matches exactly.
QString languageForLocale(const QString& localeNumber);
// The choice at start-up: the table first; only when it gives "en" does a saved "Locale" count.
QString chooseLanguage(const QString& localeNumber, const ValueStore& store);

} // namespace vireo
