/*
 * Looks up the English name of a two-letter language code by scanning a fixed table from the
 * start, and falls back to the code itself.
 */
#include "LanguageNames.h"

#include <array>
#include <utility>

namespace vstrip {

namespace {
// The count is part of the type: more entries than 40 do not compile, while a larger count without
// entries leaves null keys that the comparison below would read.
constexpr std::array<std::pair<const char*, const char*>, 40> kNames = {{
    {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},
    {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},    {"et", "Estonian"},   {"fa", "Persian"},    {"fi", "Finnish"},
    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},  {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nl", "Dutch"},
    {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},    {"ga", "Irish"},      {"la", "Latin"},
}};
} // namespace

std::string languageName(const std::string& code) {
    // Compares the text, not the pointers, and is case-sensitive: "EN" comes back as "EN".
    for (const auto& [key, name] : kNames)
        if (code == key)
            return name;
    return code;
}

} // namespace vstrip
