/*
 * Turns the process locale into an interface language code by way of a locale number text. A POSIX
 * name is looked up in kLocaleNumbers, and the resulting number in kLocaleTable. Both lookups take
 * the first matching row, and chooseLanguage reads the store only when the table gives "en".
 */
#include "app/LanguageChoice.h"

#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"

#include <cstdlib>
#include <utility>

namespace vireo {

namespace {

// Language and territory to the locale number; the language alone stands for its first row.
constexpr std::pair<const char*, const char*> kLocaleNumbers[] = {
    {"fr_FR", "0000040C"}, {"fr_BE", "0000080c"}, {"fr_CH", "0000100c"}, {"fr_CA", "00000c0c"},
    {"fr_LU", "0000140c"}, {"fr_MC", "0000180c"}, {"nl_NL", "00000413"}, {"nl_BE", "00000813"},
    {"es_ES", "0000040a"}, {"es_MX", "0000080a"}, {"de_DE", "00000407"}, {"de_CH", "00000807"},
    {"pt_BR", "00000416"}, {"pt_PT", "00000816"}, {"it_IT", "00000410"}, {"it_CH", "00000810"},
    {"cs_CZ", "00000405"}, {"ru_RU", "00000419"}, {"ko_KR", "00000412"}, {"th_TH", "0000041e"},
    {"tr_TR", "0000041f"}, {"en_US", "00000409"}, {"en_GB", "00000809"},
};

// The locale table, compared by exact text.
constexpr std::pair<const char*, const char*> kLocaleTable[] = {
    {"0000040C", "fr"},    {"0000080c", "fr"}, {"0000100c", "fr"}, {"00000c0c", "fr"},
    {"0000140c", "fr"},    {"0000180c", "fr"}, {"00000413", "du"}, {"00000813", "du"},
    {"0000040a", "es"},    {"0000080a", "es"}, {"00000407", "de"}, {"00000807", "de"},
    {"00000416", "pt_br"}, {"00000816", "pt"}, {"00000410", "it"}, {"00000810", "it"},
    {"00000405", "cz"},    {"00000419", "ru"}, {"00000412", "ko"}, {"0000041e", "th"},
    {"0000041f", "tr"},
};

} // namespace

// Two passes, so that an exact territory wins over its language: "nl_BE" gives "00000813", while
// "nl" alone gives "00000413".
QString windowsLocaleNumber(const QString& posixLocale) {
    // "fr_BE.UTF-8@euro" -> "fr_BE"
    QString name = posixLocale.section(u'.', 0, 0).section(u'@', 0, 0);
    const QString language = name.section(u'_', 0, 0);
    for (const auto& [locale, number] : kLocaleNumbers)
        if (name == QLatin1String(locale))
            return QLatin1String(number);
    // Row order matters here: "fr_XX" has no row of its own and takes the first "fr_" row,
    // "0000040C".
    for (const auto& [locale, number] : kLocaleNumbers)
        if (!language.isEmpty() && QLatin1String(locale).startsWith(language + u'_'))
            return QLatin1String(number);
    return {};
}

QString processLocale() {
    // A variable that is set but empty is passed over, so an empty LC_ALL still lets LANG decide.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return QString::fromLocal8Bit(value);
    return {};
}

QString languageForLocale(const QString& localeNumber) {
    // The comparison is case-sensitive, so the number texts must be spelled alike in both tables:
    // "0000040C" matches, "0000040c" does not. The English numbers have no row and fall through to
    // "en".
    for (const auto& [number, language] : kLocaleTable)
        if (localeNumber == QLatin1String(number))
            return QLatin1String(language);
    return QStringLiteral("en");
}

QString chooseLanguage(const QString& localeNumber, const ValueStore& store) {
    const QString language = languageForLocale(localeNumber);
    if (language != u"en")
        return language;
    // Unchecked: a saved code without a language file changes nothing when it is applied.
    return store.readString(kSettingsKey, storeNames::kLocale).value_or(language);
}

} // namespace vireo
