#include "pipeline/FieldHelpers.h"
#include "pipeline/ShellQuote.h"

#include <gtest/gtest.h>

using namespace vireo;

TEST(FieldHelpers, ExtraitMotSkipsEmptyFields) {
    struct Case {
        const char* text;
        int n;
        char delimiter;
        const char* expected;
    };
    const Case cases[] = {
        {"a,,b", 2, ',', "b"},
        {"a, ,b", 2, ',', " "},
        {",a", 1, ',', "a"},
        {"a,", 2, ',', ""},
        {"a,b", 3, ',', ""},
        {"", 1, ',', ""},
        {"a,b", 0, ',', ""},
        {"a,b", -1, ',', ""},
        {",,,", 1, ',', ""},
        {"x;y;z", 3, ';', "z"},
        {"12-22050-24- -Mono", 4, '-', " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtraitMot(QString::fromUtf8(c.text), c.n, QChar(c.delimiter)),
                  QString::fromUtf8(c.expected))
            << c.text << " field " << c.n;
}

TEST(FieldHelpers, CompteMotsCountsEmptyFields) {
    EXPECT_EQ(CompteMots("", ','), 0);
    EXPECT_EQ(CompteMots("abc", ','), 1);
    EXPECT_EQ(CompteMots("a,,b", ','), 3);
    EXPECT_EQ(CompteMots("a,", ','), 2);
    EXPECT_EQ(CompteMots("x;y;z", ';'), 3);
}

TEST(FieldHelpers, ReductionCheminGivesTheFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Videos\\clip.avi", "C:\\Videos"},
        {"C:\\clip.avi", "C:"},
        {"C:\\", "C:"},
        {"C:", "C:"},
        {"C:\\Videos\\", "C:"},
        {"\\\\server\\share\\clip.avi", "\\\\server\\share"},
        {"clip.avi", ""},
        {"/home/ann/Videos/clip.avi", "/home/ann/Videos"},
        {"/home/ann/Videos/", "/home/ann"},
        {"/clip.avi", "/"},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(ReductionChemin(QString::fromUtf8(path)), QString::fromUtf8(folder)) << path;
}

TEST(FieldHelpers, FileNameIsTheRealLastComponent) {
    EXPECT_EQ(fileNameOf("C:\\Videos\\clip.avi"), "clip.avi");
    EXPECT_EQ(fileNameOf("\\\\server\\share\\clip.avi"), "clip.avi");
    EXPECT_EQ(fileNameOf("/home/ann/clip.avi"), "clip.avi");
    EXPECT_EQ(fileNameOf("C:\\Videos\\"), "");
    EXPECT_EQ(fileNameOf("clip.avi"), "clip.avi");
}

TEST(FieldHelpers, EscapesRoundTripAndRefuseTheirOwnWords) {
    const QString path = "/v/a,b;c-d.avi";
    EXPECT_EQ(escapePath(path), "/v/a_comma_b_ptvirg_c-d.avi");
    EXPECT_EQ(unescapePath(escapePath(path)), path);
    EXPECT_EQ(escapeOption("-sub \"a,b\""), "_minus_sub \"a_comma_b\"");
    EXPECT_EQ(unescapeOption(escapeOption("-sub \"a-b;c\"")), "-sub \"a-b;c\"");
    EXPECT_TRUE(isStorableInRecord(path));
    EXPECT_FALSE(isStorableInRecord("/v/x_comma_y.avi"));
    EXPECT_FALSE(isStorableInRecord("/v/x_minus_y.avi"));
    EXPECT_FALSE(isStorableInRecord("/v/x\ny.avi"));
}

TEST(ShellQuote, EscapesOnlyWhatTheShellWouldRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/clip.avi", "/home/ann/clip.avi"},
        {"C:\\Videos\\clip.avi", "C:\\Videos\\clip.avi"},
        {"\\\\server\\share\\out.avi", "\\\\\\\\server\\share\\out.avi"},
        {"a\"b$(touch x)c`d`", "a\\\"b\\$(touch x)c\\`d\\`"},
        {"end\\", "end\\\\"},
        {"q\\\"", "q\\\\\\\""},
    };
    for (const auto& [raw, escaped] : cases)
        EXPECT_EQ(shellEscapeInDoubleQuotes(QString::fromUtf8(raw)), QString::fromUtf8(escaped))
            << raw;
}
