// The subtitle code page the locale's character set gives at start.

#include "lang/SubtitleCodePage.h"

#include <gtest/gtest.h>

using namespace vireo;

namespace {

// Hands locale codeset names to subtitleCodePageOfCodeset and compares the page name that comes
// back, one mapping a row: CP1251 keeps its name in lower case, while CP1252 gives latin1 and
// CP1255 gives iso8859-8-i.
TEST(SubtitleCodePage, TheLocaleCharacterSetNamesTheCodePage) {
    const std::pair<const char*, const char*> cases[] = {
        {"UTF-8", "utf8"},         {"ISO-8859-1", "iso8859-1"},  {"ISO-8859-15", "iso8859-15"},
        {"CP1251", "cp1251"},      {"WINDOWS-1250", "cp1250"},   {"CP1252", "latin1"},
        {"CP1255", "iso8859-8-i"}, {"ANSI_X3.4-1968", "latin1"}, {"KOI8-R", "koi8-r"},
        {"EUC-KR", "euc-kr"},
    };
    for (const auto& [codeset, page] : cases)
        EXPECT_EQ(subtitleCodePageOfCodeset(codeset), page) << codeset;
}

} // namespace
