#include "lang/LocaleTable.h"

#include <QHash>

namespace vireo {

namespace {

struct LocaleRow {
    const char* number;
    const char* code;
};

// The Windows numbers are kept as Windows writes them: French (France) alone with a capital C.
constexpr LocaleRow kLocaleTable[] = {
    {"0000040C", "fr"},    {"0000080c", "fr"}, {"0000100c", "fr"}, {"00000c0c", "fr"},
    {"0000140c", "fr"},    {"0000180c", "fr"}, {"00000413", "du"}, {"00000813", "du"},
    {"0000040a", "es"},    {"0000080a", "es"}, {"00000407", "de"}, {"00000807", "de"},
    {"00000416", "pt_br"}, {"00000816", "pt"}, {"00000410", "it"}, {"00000810", "it"},
    {"00000405", "cz"},    {"00000419", "ru"}, {"00000412", "ko"}, {"0000041e", "th"},
    {"0000041f", "tr"},
};

struct WindowsLanguage {
    int primary;
    // Territory → sub-language; the default sub-language (1) for any other territory.
    QHash<QString, int> territories;
};

// A Windows locale number is the sub-language shifted left by ten bits, or'ed with the primary
// language. Only the languages whose numbers can reach the table above, and English, are here.
const QHash<QString, WindowsLanguage>& windowsLanguages() {
    static const QHash<QString, WindowsLanguage> languages = {
        {"fr", {0x0c, {{"FR", 1}, {"BE", 2}, {"CA", 3}, {"CH", 4}, {"LU", 5}, {"MC", 6}}}},
        {"nl", {0x13, {{"NL", 1}, {"BE", 2}}}},
        // Spain's traditional sort (1), the number the table knows; Mexico 2.
        {"es",
         {0x0a, {{"ES", 1},  {"MX", 2},  {"GT", 4},  {"CR", 5},  {"PA", 6},  {"DO", 7},  {"VE", 8},
                 {"CO", 9},  {"PE", 10}, {"AR", 11}, {"EC", 12}, {"CL", 13}, {"UY", 14}, {"PY", 15},
                 {"BO", 16}, {"SV", 17}, {"HN", 18}, {"NI", 19}, {"PR", 20}, {"US", 21}}}},
        {"de", {0x07, {{"DE", 1}, {"CH", 2}, {"AT", 3}, {"LU", 4}, {"LI", 5}}}},
        // Portuguese's default sub-language is Brazil's.
        {"pt", {0x16, {{"BR", 1}, {"PT", 2}}}},
        {"it", {0x10, {{"IT", 1}, {"CH", 2}}}},
        {"cs", {0x05, {{"CZ", 1}}}},
        {"ru", {0x19, {{"RU", 1}, {"MD", 2}}}},
        {"ko", {0x12, {{"KR", 1}}}},
        {"th", {0x1e, {{"TH", 1}}}},
        {"tr", {0x1f, {{"TR", 1}}}},
        {"en",
         {0x09,
          {{"US", 1},
           {"GB", 2},
           {"AU", 3},
           {"CA", 4},
           {"NZ", 5},
           {"IE", 6},
           {"ZA", 7},
           {"JM", 8},
           {"BZ", 10},
           {"TT", 11},
           {"ZW", 12},
           {"PH", 13},
           {"IN", 16},
           {"MY", 17},
           {"SG", 18}}}},
    };
    return languages;
}

} // namespace

QString languageForLocale(const std::optional<QString>& localeNumber) {
    if (localeNumber) {
        for (const LocaleRow& row : kLocaleTable) {
            if (*localeNumber == QLatin1String(row.number))
                return QLatin1String(row.code);
        }
    }
    return QStringLiteral("en");
}

std::optional<QString> windowsLocaleNumber(const QString& posixLocale) {
    // language[_territory][.codeset][@modifier]
    QString name = posixLocale.section(u'@', 0, 0).section(u'.', 0, 0);
    const QString language = name.section(u'_', 0, 0).toLower();
    const QString territory = name.section(u'_', 1, 1).toUpper();
    const auto found = windowsLanguages().constFind(language);
    if (found == windowsLanguages().constEnd())
        return std::nullopt;
    const int sub = found->territories.value(territory, 1);
    const int number = (sub << 10) | found->primary;
    if (number == 0x040c)
        return QStringLiteral("0000040C");
    return QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0'));
}

QString processLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

std::optional<QString> systemLocaleNumber() {
    return windowsLocaleNumber(processLocaleName());
}

} // namespace vireo
