// The thirteen language files as the program carries them: in their own code page, complete
// against English, and the same texts as their UTF-8 sources.

#include "lang/CodePage.h"
#include "lang/LanguageCodes.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageKeys.h"

#include "../helpers/TestFiles.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace vireo;
using vireo::test::readFile;

namespace {

QByteArray encodedFile(const QString& code) {
    return readFile(QStringLiteral(VIREO_BUILD_DIR "/lang/encoded/") + code);
}

QString sourceText(const QString& code) {
    return QString::fromUtf8(
        readFile(QStringLiteral(VIREO_SOURCE_DIR "/lang/texts/") + code + QLatin1String(".ini")));
}

LanguageFile shipped(const QString& code) {
    return LanguageFile::fromBytes(encodedFile(code), fileCodePage(code));
}

// Every (section, key) of a file, without case.
QSet<QString> keysOf(const LanguageFile& file) {
    QSet<QString> keys;
    for (const LanguageFile::Section& section : file.sections()) {
        for (const LanguageFile::Entry& entry : section.entries)
            keys.insert((section.name + u'/' + entry.key).toLower());
    }
    return keys;
}

TEST(ShippedLanguageFiles, EnglishHasEveryKeyTheProgramReads) {
    const LanguageFile english = shipped("en");
    const QSet<QString> keys = keysOf(english);
    for (const LanguageKey& key : languageKeys()) {
        // No file names the project-file spot or a translator for English.
        if (key.key == QLatin1String("Label6.Caption") || key.key == kNicknameKey)
            continue;
        EXPECT_TRUE(keys.contains((key.section + u'/' + key.key).toLower()))
            << key.section.toStdString() << " " << key.key.toStdString();
    }
}

TEST(ShippedLanguageFiles, EachHasEveryEnglishKeyAndDecodesCleanly) {
    const QSet<QString> english = keysOf(shipped("en"));
    for (const QString& code : shippedCodes()) {
        SCOPED_TRACE(code.toStdString());
        const QByteArray bytes = encodedFile(code);
        ASSERT_FALSE(bytes.isEmpty());
        const auto decoded = decodeCodePage(bytes, fileCodePage(code));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_FALSE(decoded->contains(QChar::ReplacementCharacter));
        // Each line ends with CR LF, as a Windows-made file does, and the text is the source's.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        EXPECT_EQ(QString(*decoded).remove(u'\r'), sourceText(code));

        const QSet<QString> keys = keysOf(shipped(code));
        for (const QString& key : english)
            EXPECT_TRUE(keys.contains(key)) << "missing " << key.toStdString();
        for (const QString& key : keys)
            EXPECT_TRUE(english.contains(key)) << "not in English " << key.toStdString();
    }
}

TEST(ShippedLanguageFiles, EveryTranslatedValueIsFilledWhereEnglishIsFilled) {
    const LanguageFile english = shipped("en");
    for (const QString& code : shippedCodes()) {
        const LanguageFile file = shipped(code);
        for (const LanguageFile::Section& section : english.sections()) {
            for (const LanguageFile::Entry& entry : section.entries) {
                if (!entry.value.isEmpty()) {
                    EXPECT_FALSE(file.value(section.name, entry.key).value_or("").isEmpty())
                        << code.toStdString() << " " << section.name.toStdString() << " "
                        << entry.key.toStdString();
                }
            }
        }
    }
}

// What a translation must carry over from English as it is: the dialog filters' patterns (the
// program edits the source filter by its patterns), the line-break escapes, and the quotes that
// keep a value's closing blank.
TEST(ShippedLanguageFiles, TranslationsKeepPatternsEscapesAndClosingBlanks) {
    const LanguageFile english = shipped("en");
    // "Description|patterns|Description|patterns": the patterns are every second field.
    const auto patterns = [](const QString& filter) {
        const QStringList fields = filter.split(u'|');
        QStringList kept;
        for (qsizetype n = 1; n < fields.size(); n += 2)
            kept.append(fields[n]);
        return kept;
    };
    for (const QString& code : shippedCodes()) {
        const LanguageFile file = shipped(code);
        for (const LanguageFile::Section& section : english.sections()) {
            for (const LanguageFile::Entry& entry : section.entries) {
                SCOPED_TRACE((code + u' ' + section.name + u' ' + entry.key).toStdString());
                const QString value = file.value(section.name, entry.key).value_or("");
                if (entry.key.endsWith(QLatin1String(".Filter"))) {
                    EXPECT_EQ(patterns(value), patterns(entry.value));
                }
                EXPECT_EQ(value.count(QLatin1String("'#13'")),
                          entry.value.count(QLatin1String("'#13'")));
                EXPECT_EQ(value.endsWith(u' '), entry.value.endsWith(u' '));
            }
        }
    }
}

} // namespace
