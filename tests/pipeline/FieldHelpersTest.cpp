/*
 * Checks the text helpers that tasks depend on: splitting delimited fields, taking paths apart,
 * storing paths and options in records, and quoting for the shell. Storing and quoting are
 * separate layers. Escaping replaces the characters that separate fields with words and is undone
 * on reading, while shellEscapeInDoubleQuotes prepares the real text for a script line. Each table
 * pairs an input with its exact result.
 */
#include "vocabulary/FieldHelpers.h"
#include "tests/helpers/QtPrinters.h"
#include "vocabulary/ShellQuote.h"

#include <gtest/gtest.h>

using namespace vireo;

// Fields are numbered from 1 and empty ones are not counted, so "b" is field 2 of "a,,b". A field
// holding one space does count, which lets a space stand for a missing value. A number out of
// range gives an empty string.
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

// Empty fields count here, unlike in ExtraitMot: "a,,b" has 3 words, yet its last one is
// ExtraitMot's field 2. The count is therefore no safe upper bound for field numbers when fields
// may be empty.
TEST(FieldHelpers, CompteMotsCountsEmptyFields) {
    EXPECT_EQ(CompteMots("", ','), 0);
    EXPECT_EQ(CompteMots("abc", ','), 1);
    EXPECT_EQ(CompteMots("a,,b", ','), 3);
    EXPECT_EQ(CompteMots("a,", ','), 2);
    EXPECT_EQ(CompteMots("x;y;z", ';'), 3);
}

// "\" is an ordinary file-name character; only a network path ("\\server\share") splits at it.
TEST(FieldHelpers, FolderAndFileNameOfAPath) {
    const struct {
        const char* path;
        const char* folder; // ReductionChemin
        const char* name;   // fileNameOf
    } cases[] = {
        {"/home/ann/Videos/clip.avi", "/home/ann/Videos", "clip.avi"},
        {"/home/ann/Videos/", "/home/ann", ""},
        {"/clip.avi", "/", "clip.avi"},
        {"clip.avi", "", "clip.avi"},
        {"\\\\server\\share\\clip.avi", "\\\\server\\share", "clip.avi"},
        {"\\\\server\\share\\", "\\\\server", ""},
        {"\\\\server\\share/clip.avi", "\\\\server\\share", "clip.avi"},
        {"/v/a\\b.avi", "/v", "a\\b.avi"},
        {"/v/a\\\\b.avi", "/v", "a\\\\b.avi"},
        {"/v/ab\\.avi", "/v", "ab\\.avi"},
        {"/v/a\\b\\", "/v", "a\\b\\"},
        {"\\v/a.avi", "\\v", "a.avi"},
        // A colon ends the folder only as a drive letter's.
        {"/v/12:30.avi", "/v", "12:30.avi"},
        {"C:", "C:", "C:"},
        {"C:/Videos/clip.avi", "C:/Videos", "clip.avi"},
        {"C:\\Videos\\clip.avi", "C:", "C:\\Videos\\clip.avi"},
    };
    // Folder and name do not always add up to the path: for "/home/ann/Videos/" the name is empty
    // and the folder is already "/home/ann", one level higher.
    for (const auto& c : cases) {
        EXPECT_EQ(ReductionChemin(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder))
            << c.path;
        EXPECT_EQ(fileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
}

TEST(FieldHelpers, ExtensionIsThatOfTheFileNameOnly) {
    const struct {
        const char* path;
        const char* extension;
        const char* chap; // withExtension(path, ".chap")
    } cases[] = {
        {"/home/u/Films.avi/clip.avi", ".avi", "/home/u/Films.avi/clip.chap"},
        {"/m/x.ogm.d/a.ogm", ".ogm", "/m/x.ogm.d/a.chap"},
        {"/m/rips.dv/a.dv", ".dv", "/m/rips.dv/a.chap"},
        {"/m/a.avi.mkv", ".mkv", "/m/a.avi.chap"},
        {"/m/Film.Part.AVI", ".AVI", "/m/Film.Part.chap"},
        {"/m/Films.avi/noext", "", "/m/Films.avi/noext.chap"},
        {"/m/.hidden", "", "/m/.hidden.chap"},
        {"/m/a.avi\\b", ".avi\\b", "/m/a.chap"},
        {"\\\\srv\\x.avi\\b", "", "\\\\srv\\x.avi\\b.chap"},
        {"", "", ".chap"},
    };
    // The extension starts at the last dot of the file name, and a leading dot does not start one.
    // Without an extension the new one is appended, so ".hidden" becomes ".hidden.chap".
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(extensionOf(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(withExtension(path, ".chap"), QString::fromUtf8(c.chap)) << c.path;
    }
    // Case is ignored, but the whole extension must match: ".avi2" is not ".avi".
    EXPECT_TRUE(hasExtension("/m/Film.Part.AVI", QLatin1String(".avi")));
    EXPECT_FALSE(hasExtension("/m/Films.avi/clip", QLatin1String(".avi")));
    EXPECT_FALSE(hasExtension("/m/clip.avi2", QLatin1String(".avi")));
    EXPECT_EQ(withExtension("/m/Films.avi/clip.avi", ""), "/m/Films.avi/clip");
}

TEST(FieldHelpers, EscapesRoundTripAndRefuseTheirOwnWords) {
    const QString path = "/v/a,b;c-d.avi";
    EXPECT_EQ(escapePath(path), "/v/a_comma_b_ptvirg_c-d.avi");
    EXPECT_EQ(unescapePath(escapePath(path)), path);
    // Options also have their hyphens replaced, while escapePath leaves them as they are.
    EXPECT_EQ(escapeOption("-sub \"a,b\""), "_minus_sub \"a_comma_b\"");
    EXPECT_EQ(unescapeOption(escapeOption("-sub \"a-b;c\"")), "-sub \"a-b;c\"");
    EXPECT_TRUE(isStorableInRecord(path));
    // A path that already holds an escape word could not be restored: "x_comma_y" would be read
    // back as "x,y".
    EXPECT_FALSE(isStorableInRecord("/v/x_comma_y.avi"));
    EXPECT_FALSE(isStorableInRecord("/v/x_minus_y.avi"));
    EXPECT_FALSE(isStorableInRecord("/v/x\ny.avi"));
}

// Inside double quotes the shell reads a backslash only before certain characters, so those in
// "C:\Videos" stay single. One is doubled before another backslash, before a quote, and at the
// end, where it would escape the closing quote. Thus q\" becomes q\\\": two for the backslash, one
// more for the quote.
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
