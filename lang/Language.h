#pragma once
// Choosing and applying the interface language: at start from the system locale or the saved
// choice, and on a change from the help and preferences window.

#include "lang/LanguageTexts.h"

#include <QString>
#include <optional>

namespace vireo {

class ValueStore;

// The language at start: the locale table's choice for the system's locale number; only when
// that is "en", the "Locale" saved in the settings key, taken as it is.
QString startupLanguage(const ValueStore& store, const std::optional<QString>& systemLocaleNumber);

// `Apply_Language`'s reading: the texts of "<code>.ini" in the folder, decoded from the code's
// code page, or nothing when there is no such file (the windows then keep the texts they have).
std::optional<LanguageTexts> readLanguage(const QString& folder, const QString& code);

struct LanguageChange {
    std::optional<LanguageTexts> texts; // what to apply; nothing when the file is missing
    QString subtitleCodePage;           // the new `encoding`
    bool stored = true;                 // "Locale" was written
};

// The language change: stores the code as "Locale", reads its file, and for "test" then copies
// "en.ini" to "test.ini" unless that exists, so that the first choice of "test" applies nothing.
LanguageChange changeLanguage(ValueStore& store, const QString& folder, const QString& code);

} // namespace vireo
