// Choosing the language: from the locale at start, and through the language change.

#include "lang/Language.h"
#include "lang/LocaleTable.h"
#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"

#include "../helpers/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace vireo;
using vireo::test::readFile;
using vireo::test::writeFile;

namespace {

// Each row goes through two steps: the POSIX name becomes a Windows locale number, then that
// number picks the language. A row can thus have a number and still end in English, as es_AR does
// with 00002c0a.
TEST(LocaleTable, ProcessLocalesGiveWindowsNumbersAndLanguages) {
    struct Case {
        const char* posix;
        // Empty when the name gives no number; the language is then "en".
        std::optional<QString> number;
        const char* code;
    };
    // The encoding and the modifier play no part: de_DE.UTF-8@euro gives the plain German
    // 00000407. A bare "fr" gets the number of fr_FR. The case of the hex digits matters, since
    // the numbers are compared as text: 0000040C for France, but 0000080c for Belgium.
    const Case cases[] = {
        {"fr_FR.UTF-8", "0000040C", "fr"},
        {"fr_BE.UTF-8", "0000080c", "fr"},
        {"fr_CA", "00000c0c", "fr"},
        {"fr", "0000040C", "fr"},
        {"de_DE.UTF-8@euro", "00000407", "de"},
        {"de_AT.UTF-8", "00000c07", "en"}, // the table has no Austrian row
        {"pt_BR.UTF-8", "00000416", "pt_br"},
        {"pt_PT.UTF-8", "00000816", "pt"},
        {"nl_BE.UTF-8", "00000813", "du"},
        {"es_ES.UTF-8", "0000040a", "es"},
        {"es_AR.UTF-8", "00002c0a", "en"},
        {"cs_CZ.UTF-8", "00000405", "cz"},
        {"ru_RU.UTF-8", "00000419", "ru"},
        {"ko_KR.EUC-KR", "00000412", "ko"},
        {"th_TH.UTF-8", "0000041e", "th"},
        {"tr_TR.UTF-8", "0000041f", "tr"},
        {"en_GB.UTF-8", "00000809", "en"},
        {"C.UTF-8", std::nullopt, "en"},
        {"POSIX", std::nullopt, "en"},
        {"", std::nullopt, "en"},
        {"ja_JP.UTF-8", std::nullopt, "en"},
    };
    for (const Case& c : cases) {
        // The computed number, not the expected one, feeds the second step, so a wrong number can
        // fail both checks of its row.
        const auto number = windowsLocaleNumber(QString::fromLatin1(c.posix));
        EXPECT_EQ(number, c.number) << c.posix;
        EXPECT_EQ(languageForLocale(number), c.code) << c.posix;
    }
    // The table compares exactly: Windows writes French (Belgium) with a small c.
    EXPECT_EQ(languageForLocale(QString("0000080C")), "en");
}

TEST(LocaleTable, TheMessagesLocaleComesFromLcAllThenLcMessagesThenLang) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // An empty optional stands for a variable that was not set, which differs from one set to an
    // empty text; the restoring loop needs to tell them apart.
    std::vector<std::optional<QByteArray>> saved;
    for (const char* name : names)
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                        : std::nullopt);

    // An empty LC_ALL counts as not set, so LC_MESSAGES decides here although LC_ALL exists.
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "ru_RU.UTF-8");
    qputenv("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(processLocaleName(), "ru_RU.UTF-8");
    // With a value in it, LC_ALL wins over the other two, which still hold Russian and French.
    qputenv("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(processLocaleName(), "de_DE.UTF-8");
    EXPECT_EQ(systemLocaleNumber(), "00000407");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    EXPECT_EQ(processLocaleName(), "fr_FR.UTF-8");

    // The variables belong to the whole process, so they are put back for later tests. The checks
    // above are EXPECTs, because a failing ASSERT would return before this loop.
    for (std::size_t n = 0; n < saved.size(); ++n) {
        if (saved[n])
            qputenv(names[n], *saved[n]);
        else
            qunsetenv(names[n]);
    }
}

// GoogleTest builds a new fixture object for each test, so no test sees the files or stored values
// of another.
class LanguageChoice : public ::testing::Test {
  protected:
    QString work(const char* name) const { return QDir(dir.path()).filePath(name); }

    // Must stay declared before the store: members are initialised in this order, and the store's
    // path is taken from this folder.
    QTemporaryDir dir;
    ValueStore store{QDir(dir.path()).filePath("values.reg")};
};

// The locale is asked first; the stored language is used only when that answer is English, which
// includes a locale without a number. A French locale therefore beats a stored "de".
TEST_F(LanguageChoice, ASavedLanguageCountsOnlyWhereTheLocaleGivesEnglish) {
    EXPECT_EQ(startupLanguage(store, QString("00000409")), "en");
    store.writeString(kSettingsKey, storeNames::kLocale, "de");
    EXPECT_EQ(startupLanguage(store, QString("00000409")), "de");
    EXPECT_EQ(startupLanguage(store, std::nullopt), "de");
    EXPECT_EQ(startupLanguage(store, QString("0000040C")), "fr");
    // The stored code is returned as it stands, even when no language has that name.
    store.writeString(kSettingsKey, storeNames::kLocale, "xx");
    EXPECT_EQ(startupLanguage(store, QString("00000409")), "xx");
}

TEST_F(LanguageChoice, AMissingFileAppliesNothing) {
    // The folder is new and empty, so there is no de.ini to read.
    EXPECT_FALSE(readLanguage(dir.path(), "de").has_value());
    writeFile(work("xx.ini"), "[Form1]\r\nNickname=Translator\r\n");
    const auto texts = readLanguage(dir.path(), "xx");
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->mainWindowTitle(), "Vireo (0.3.51_VA16) - translated by Translator");
}

TEST_F(LanguageChoice, ChoosingALanguageStoresItAndSetsItsSubtitleCodePage) {
    // The caption is written as Windows-1251 bytes, so it reads as "Выход" only if the file is
    // decoded with the code page that belongs to "ru".
    writeFile(work("ru.ini"), "[Form1]\r\ndxButton5.Caption=\xC2\xFB\xF5\xEE\xE4\r\n");
    const LanguageChange russian = changeLanguage(store, dir.path(), "ru");
    ASSERT_TRUE(russian.texts.has_value());
    EXPECT_EQ(russian.texts->text("Form1", "dxButton5.Caption"), QString::fromUtf8("Выход"));
    EXPECT_EQ(russian.subtitleCodePage, "cp1251");
    EXPECT_EQ(store.readString(kSettingsKey, storeNames::kLocale), "ru");

    // Without a de.ini there are no texts, yet the choice is stored and the subtitle code page
    // changes from cp1251 to latin1.
    const LanguageChange german = changeLanguage(store, dir.path(), "de");
    EXPECT_FALSE(german.texts.has_value());
    EXPECT_EQ(german.subtitleCodePage, "latin1");
    EXPECT_EQ(store.readString(kSettingsKey, storeNames::kLocale), "de");
}

TEST_F(LanguageChoice, TheTemplateAppliesFromTheSecondChoiceOn) {
    writeFile(work("en.ini"), "[Form1]\r\ndxButton5.Caption=Quit\r\n");
    // The first choice of "test" copies en.ini to test.ini but returns no texts; only a later
    // choice reads the copy.
    const LanguageChange first = changeLanguage(store, dir.path(), "test");
    EXPECT_FALSE(first.texts.has_value());
    EXPECT_EQ(readFile(work("test.ini")), "[Form1]\r\ndxButton5.Caption=Quit\r\n");

    // A translator's edits are never overwritten by the copy.
    writeFile(work("test.ini"), "[Form1]\r\ndxButton5.Caption=Leave\r\n");
    // "Leave" shows that the existing test.ini was read; a fresh copy of en.ini would give "Quit".
    const LanguageChange second = changeLanguage(store, dir.path(), "test");
    ASSERT_TRUE(second.texts.has_value());
    EXPECT_EQ(second.texts->text("Form1", "dxButton5.Caption"), "Leave");
    EXPECT_EQ(second.subtitleCodePage, "latin1");
}

} // namespace
