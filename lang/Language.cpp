/*
 * Settles which language code applies and loads its texts. startupLanguage only picks a code;
 * readLanguage turns a code into texts, and changeLanguage saves the code before reading through
 * it, so a missing language file does not undo the choice.
 */
#include "lang/Language.h"

#include "lang/LanguageCodes.h"
#include "lang/LocaleTable.h"
#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFile>

namespace vireo {

QString startupLanguage(const ValueStore& store, const std::optional<QString>& systemLocaleNumber) {
    const QString chosen = languageForLocale(systemLocaleNumber);
    if (chosen != kEnglish)
        return chosen;
    // With "fr" saved, a system locale that maps to "de" still gives "de"; one that maps to "en"
    // gives "fr".
    return store.readString(kSettingsKey, storeNames::kLocale).value_or(chosen);
}

std::optional<LanguageTexts> readLanguage(const QString& folder, const QString& code) {
    QFile file(QDir(folder).filePath(languageFileName(code)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return LanguageTexts(LanguageFile::fromBytes(file.readAll(), fileCodePage(code)));
}

LanguageChange changeLanguage(ValueStore& store, const QString& folder, const QString& code) {
    LanguageChange change;
    change.stored = store.writeString(kSettingsKey, storeNames::kLocale, code);
    change.texts = readLanguage(folder, code);
    if (code == kTemplateCode) {
        const QDir dir(folder);
        const QString copy = dir.filePath(languageFileName(kTemplateCode));
        // The check keeps a translator's edited copy from being replaced.
        if (!QFile::exists(copy))
            QFile::copy(dir.filePath(languageFileName(kEnglish)), copy);
    }
    change.subtitleCodePage = subtitleCodePage(code);
    return change;
}

} // namespace vireo
