#pragma once
// The interface language a system locale selects. The table speaks Windows locale numbers
// ("0000040C"); the process locale ("fr_BE.UTF-8") is turned into one first.

#include <QString>
#include <optional>

namespace vireo {

// The language code of a Windows locale number text, compared exactly (letter case included);
// "en" for any other text and for none.
QString languageForLocale(const std::optional<QString>& localeNumber);

// The Windows locale number text of a POSIX locale name ("fr_FR.UTF-8@euro" → "0000040C"), or
// nothing for "C", "POSIX", an empty name or a language Windows has no number for. A territory
// the language's table does not know gives the language's default number.
std::optional<QString> windowsLocaleNumber(const QString& posixLocale);

// The locale that sets the language of messages: LC_ALL, else LC_MESSAGES, else LANG.
QString processLocaleName();

// The Windows locale number of this process's locale, as the locale table reads it at start.
std::optional<QString> systemLocaleNumber();

} // namespace vireo
