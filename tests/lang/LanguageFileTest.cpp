// The language file format and the texts the windows get from it.

#include "lang/LanguageFile.h"
#include "lang/CodePage.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageTexts.h"

#include <gtest/gtest.h>

#include <QString>

using namespace vireo;

namespace {

// Takes text that is already decoded, so tests using it cover parsing and defaults but not code
// pages.
LanguageTexts textsOf(const char* utf8) {
    return LanguageTexts(LanguageFile(QString::fromUtf8(utf8)));
}

TEST(LanguageFile, NamesMatchWithoutCaseAndTheFirstKeyWins) {
    // Holds one case per rule: a blank line before the first section, indented keys, blanks around
    // the equals sign, a repeated key, three kinds of quoting and a repeated section.
    const LanguageFile file(QStringLiteral("\r\n"
                                           "[form1]\r\n"
                                           "      dxCheckBox7.Caption = first  \r\n"
                                           "DXCHECKBOX7.CAPTION=second\r\n"
                                           "  Opendialog5.Title='quoted '\r\n"
                                           "Lang_NoQuotes=\"open\r\n"
                                           "Lang_Mixed=\"mixed'\r\n"
                                           "\r\n"
                                           "[Form2]\r\n"
                                           "Caption=progress\r\n"
                                           "[FORM1]\r\n"
                                           "Label1.Caption=in a second section of the name\r\n"));
    // Spelled differently from both keys in the file, it still finds the earlier one, and the
    // blanks around "first" are gone.
    EXPECT_EQ(file.value("Form1", "dxCheckbox7.Caption"), "first");
    // One matching pair of quotes is taken off after trimming, so the blank inside the quotes
    // survives.
    EXPECT_EQ(file.value("Form1", "OpenDialog5.Title"), "quoted ");
    // A quote without a partner, or with one of the other kind, stays part of the value.
    EXPECT_EQ(file.value("Form1", "Lang_NoQuotes"), "\"open");
    EXPECT_EQ(file.value("Form1", "Lang_Mixed"), "\"mixed'");
    EXPECT_EQ(file.value("form2", "caption"), "progress");
    // Only the first section of a name is searched: [FORM1] matches Form1 but comes second, so its
    // key is not found. The result is an empty optional, not an empty text.
    EXPECT_EQ(file.value("Form1", "Label1.Caption"), std::nullopt);
    EXPECT_EQ(file.value("Form3", "Caption"), std::nullopt);
}

TEST(LanguageFile, AValueKeepsAtMost2047Characters) {
    // The letter takes two bytes in UTF-8, so this also shows that the limit counts characters of
    // the decoded text and not bytes.
    const QString longValue(3000, u'é');
    const LanguageFile file(QStringLiteral("[Form1]\nLang_NoCodec=") + longValue + u'\n');
    EXPECT_EQ(file.value("Form1", "Lang_NoCodec"), longValue.left(2047));
}

TEST(LanguageFile, IsDecodedFromItsCodePage) {
    // "Привет" in Windows-1251, a byte undefined in Windows-1252 (0x81), Korean in Windows-949.
    const QByteArray russian = "[Form1]\r\nLang_Speed=\xCF\xF0\xE8\xE2\xE5\xF2\r\n";
    EXPECT_EQ(LanguageFile::fromBytes(russian, "CP1251").value("Form1", "Lang_Speed"),
              QString::fromUtf8("Привет"));
    // An undefined byte becomes one U+FFFD and decoding goes on, so the "z" after it is kept.
    EXPECT_EQ(LanguageFile::fromBytes("[Form1]\nLang_Speed=a\x81z\n", "CP1252")
                  .value("Form1", "Lang_Speed"),
              QString::fromUtf8("a\uFFFDz"));
    // Two bytes make one character here: four bytes give two syllables.
    EXPECT_EQ(decodeCodePage("\xBC\xD3\xB5\xB5", "CP949"), QString::fromUtf8("속도"));
    // Encoding is all or nothing: text with characters outside the code page gives no bytes at all
    // rather than substitutes.
    EXPECT_EQ(encodeCodePage(QString::fromUtf8("Привет"), "CP1252"), std::nullopt);
}

TEST(LanguageTexts, AMissingKeyGivesItsDefaultAndBlanksTheRest) {
    // Only three keys are given, so the other texts checked below come from a default, from
    // another key or are blank.
    const LanguageTexts texts = textsOf("[Form1]\n"
                                        "dxButton3.Caption=Add to list\n"
                                        "dxCheckbox1.Hint=Two passes\n"
                                        "[Form7]\n"
                                        "dxButton5.Caption=Close\n");
    EXPECT_EQ(texts.text("Form1", "dxButton3.Caption"), "Add to list");
    // A key with neither a line in the file nor a default gives an empty text; Label24.Caption
    // below has a default.
    EXPECT_EQ(texts.text("Form1", "dxButton4.Caption"), "");
    EXPECT_EQ(texts.text("Form1", "Label24.Caption"), "Contrast :");
    EXPECT_EQ(texts.text("Form1", "Lang_DeviceType"), "Select Your Target Device Below : ");
    // Defaults that name a text read before them.
    EXPECT_EQ(texts.text("Form1", "dxCheckbox9.Hint"), "Very High Quality - Two passes");
    // The file has no [Form8]; the text comes from the same key of Form7.
    EXPECT_EQ(texts.text("Form8", "dxButton5.Caption"), "Close");
    EXPECT_EQ(texts.text("Form11", "Caption"), "Select Your Target Device Below : ");
    EXPECT_EQ(texts.text("Form6", "OpenDialog5.Filter"), "Font file|*.ttf");
    EXPECT_EQ(texts.text("Form1", "Lang_ChooseSubtitles"), "Select a subtitle file");
}

TEST(LanguageTexts, TheStreamChooserIsTitledWithItsAudioPromptWhenItHasNoCaption) {
    const LanguageTexts texts = textsOf("[Form5]\nLabel27.Caption=Which audio stream ?\n");
    EXPECT_EQ(texts.text("Form5", "Caption"), "Which audio stream ?");
    // A caption of its own wins, even when it stands after the label in the file.
    EXPECT_EQ(textsOf("[Form5]\nLabel27.Caption=a\nCaption=b\n").text("Form5", "Caption"), "b");
}

TEST(LanguageTexts, LineBreaksOnlyWhereTheyAreWanted) {
    // The mark '#13' is plain text in the file. It is turned into a line break key by key: two of
    // these three keys get one, while Lang_EmptyField keeps the five characters.
    const LanguageTexts texts =
        textsOf("[Form1]\n"
                "Lang_ExistingFile=Le fichier de sortie existe déjà.'#13'Si vous continuez, il "
                "sera écrasé...\n"
                "Lang_EmptyField=one'#13'line\n"
                "[Form4]\n"
                "Lang_SelectionFailed=Not saved :'#13'The begining is after the end.\n");
    EXPECT_EQ(texts.text("Form1", "Lang_ExistingFile"),
              QString::fromUtf8("Le fichier de sortie existe déjà.\nSi vous continuez, il sera "
                                "écrasé..."));
    EXPECT_EQ(texts.text("Form4", "Lang_SelectionFailed"),
              "Not saved :\nThe begining is after the end.");
    EXPECT_EQ(texts.text("Form1", "Lang_EmptyField"), "one'#13'line");
}

TEST(LanguageTexts, TheTitleNamesTheVersionAndTheTranslator) {
    EXPECT_EQ(textsOf("[Form1]\n").mainWindowTitle(), "Vireo (0.3.51_VA16)");
    // The key is in small letters on purpose, as names match without case here too.
    EXPECT_EQ(textsOf("[Form1]\nnickname=X\n").mainWindowTitle(),
              "Vireo (0.3.51_VA16) - translated by X");
}

TEST(LanguageTexts, TheSecondDimensionsDialogCopiesTheFirst) {
    // There is no [Form9] here, so what that window gets can only come from Form3 or from a
    // default.
    const LanguageTexts texts = textsOf("[Form3]\nCaption=Size\ndxButton3.Hint=Back\n"
                                        "dxButton2.Caption=Half\n");
    EXPECT_EQ(texts.text("Form9", "Caption"), "Size");
    EXPECT_EQ(texts.text("Form9", "dxButton3.Hint"), "Back");
    // Not every key is copied: "Half" stays with Form3, and this one is blank in Form9.
    EXPECT_EQ(texts.text("Form9", "dxButton2.Caption"), "");
    EXPECT_TRUE(LanguageTexts::keysOf("Form9").contains("Lang_HalfSizeHint"));
}

TEST(LanguageKeys, KeysNameTheirTargets) {
    struct Case {
        const char* key;
        KeyTarget::Kind kind;
        // Component and property are filled only for a key with a dot, which splits it into the
        // two; the other kinds leave both empty.
        const char* component;
        const char* property;
    };
    // Without a dot, "Caption" alone means the window's title, the prefix Lang_ marks a text
    // field, and a name with neither is a plain one.
    const Case cases[] = {
        {"Caption", KeyTarget::Kind::WindowTitle, "", ""},
        {"dxButton3.Caption", KeyTarget::Kind::ComponentProperty, "dxButton3", "Caption"},
        {"SaveDialog2.FileName", KeyTarget::Kind::ComponentProperty, "SaveDialog2", "FileName"},
        {"Lang_Speed", KeyTarget::Kind::TextField, "", ""},
        {"EncodeWithVRX", KeyTarget::Kind::PlainName, "", ""},
    };
    for (const Case& c : cases) {
        const KeyTarget target = keyTarget(c.key);
        EXPECT_EQ(target.kind, c.kind) << c.key;
        EXPECT_EQ(target.component, c.component) << c.key;
        EXPECT_EQ(target.property, c.property) << c.key;
    }
    // Form9 is absent from the sections although keysOf knows it, in line with its texts being
    // taken from Form3.
    EXPECT_EQ(languageSections(), QStringList({"Form1", "Form2", "Form3", "Form4", "Form5", "Form6",
                                               "Form7", "Form8", "Form10", "Form11"}));
    // The windows apply what they show; the title is composed, not applied.
    const QStringList form1 = LanguageTexts::keysOf("Form1");
    EXPECT_TRUE(form1.contains("Label17.Caption"));
    // Nickname reaches the window only through mainWindowTitle, so listing it here would have it
    // applied as a text of its own.
    EXPECT_FALSE(form1.contains("Nickname"));
    EXPECT_FALSE(form1.contains("Lang_WaitForPreview"));
}

} // namespace
