/*
 * Holds the table of interface languages and answers lookups by code. The accessors go through
 * find and fall back to Western European defaults when the code has no row, so callers get a
 * usable value for any string.
 */
#include "lang/LanguageCodes.h"

namespace vireo {

const std::vector<LanguageCode>& languageCodes() {
    // Built once and kept until the program ends, so the row pointers from find stay valid. The
    // row order is also the order chooserCodes returns.
    static const std::vector<LanguageCode> table = {
        {"cz", "Czech", "CP1250", "cp1250", ','},
        {"de", "German", "CP1252", "latin1", ','},
        {"du", "Dutch", "CP1252", "latin1", ','},
        {"en", "English", "CP1252", "latin1", '.'},
        {"es", "Spanish", "CP1252", "latin1", ','},
        {"fr", "French", "CP1252", "latin1", ','},
        {"it", "Italian", "CP1252", "latin1", ','},
        {"ko", "Korean", "CP949", "cp949", '.'},
        {"pt", "Portuguese (Portugal)", "CP1252", "latin1", ','},
        {"pt_br", "Portuguese (Brazil)", "CP1252", "latin1", ','},
        {"ru", "Russian", "CP1251", "cp1251", ','},
        {"test", "translator's template", "CP1252", "latin1", '.'},
        {"th", "Thai", "WINDOWS-874", "cp874", '.'},
        {"tr", "Turkish", "CP1254", "cp1254", ','},
    };
    return table;
}

QStringList chooserCodes() {
    QStringList codes;
    for (const LanguageCode& row : languageCodes())
        codes.append(QLatin1String(row.code));
    return codes;
}

// Leaves out "test", which the table has: 13 codes here against 14 rows there. A new language
// needs an entry in both.
QStringList shippedCodes() {
    // The start-up order of the working directory's files, which is not the chooser's.
    return {"cz", "de", "en", "es", "fr", "ko", "du", "it", "pt", "pt_br", "ru", "th", "tr"};
}

namespace {

const LanguageCode* find(const QString& code) {
    for (const LanguageCode& row : languageCodes()) {
        // The match is exact and case-sensitive: "DE" finds no row.
        if (code == QLatin1String(row.code))
            return &row;
    }
    return nullptr;
}

} // namespace

QString fileCodePage(const QString& code) {
    const LanguageCode* row = find(code);
    return QLatin1String(row ? row->fileCodePage : "CP1252");
}

QString subtitleCodePage(const QString& code) {
    const LanguageCode* row = find(code);
    return QLatin1String(row ? row->subtitleCodePage : "latin1");
}

QChar decimalSeparator(const QString& code) {
    const LanguageCode* row = find(code);
    return QLatin1Char(row ? row->decimalSeparator : '.');
}

// The code is not looked up, so an unknown one still yields a name: "xx" becomes "xx.ini".
QString languageFileName(const QString& code) {
    return code + QLatin1String(".ini");
}

} // namespace vireo
