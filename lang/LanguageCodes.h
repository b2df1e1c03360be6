#pragma once
// The interface languages by code: the 8-bit code page each language file is written in and the
// subtitle code page that choosing the language sets.

#include <QString>
#include <QStringList>
#include <vector>

namespace vireo {

struct LanguageCode {
    const char* code;
    const char* language;
    const char* fileCodePage;     // iconv's name of the file's Windows code page
    const char* subtitleCodePage; // the `encoding` the language change sets
    char decimalSeparator;        // how the language writes 25.000 frames a second
};

// The thirteen shipped languages and the translator's template "test", in the chooser's order.
const std::vector<LanguageCode>& languageCodes();

// The codes the language chooser lists, in its order.
QStringList chooserCodes();

// The codes of the shipped language files, in the order they are written at start-up.
QStringList shippedCodes();

inline constexpr QLatin1String kEnglish("en");
inline constexpr QLatin1String kTemplateCode("test");

// The code page a language file is decoded from: its language's, or English's for a file of a
// code the table does not know (a translator's own "xx.ini").
QString fileCodePage(const QString& code);

// The subtitle code page the language change sets; "latin1" as for English when unknown.
QString subtitleCodePage(const QString& code);

// The decimal separator of the language, for numbers that are only shown: "25,000" reads as
// twenty-five thousand to an English reader. Numbers that travel (task records, the frame-rate
// field, settings files) keep the program's comma whatever the language. A point, as for
// English, when the code is unknown.
QChar decimalSeparator(const QString& code);

// The file of a code in the working directory: the code followed by ".ini".
QString languageFileName(const QString& code);

} // namespace vireo
