/*
 * Resolves a whole language file into a flat hash when constructed, so that later lookups need
 * neither the file nor the defaults. The constructor walks the key table in order and reads back
 * through text() what it has already stored. The aliases for Form9 and the subtitle title are
 * copied last, once their sources are in place.
 */
#include "lang/LanguageTexts.h"

#include "lang/LanguageKeys.h"

namespace vireo {

namespace {

// The five characters '#13' (character 13 in Pascal's notation, a carriage return) stand for a
// line break; Qt's message boxes break lines at a line feed, so that is what they become.
QString withLineBreaks(QString value) {
    // The quotes are part of the match: "one'#13'two" becomes two lines, while a bare #13 stays.
    return value.replace(QLatin1String("'#13'"), QLatin1String("\n"));
}

} // namespace

QString LanguageTexts::slot(const QString& section, const QString& key) {
    return (section + u'/' + key).toLower();
}

LanguageTexts::LanguageTexts(const LanguageFile& file) {
    // Kept apart from the table's texts, where a missing nickname and an empty one look the same.
    m_nickname = file.value(QStringLiteral("Form1"), kNicknameKey);
    for (const LanguageKey& key : languageKeys()) {
        std::optional<QString> value = file.value(key.section, key.key);
        if (!value) {
            value = key.defaultText;
            // Looks into the hash still being filled, so the source must have an earlier row.
            if (!key.defaultKey.isEmpty())
                value->append(text(key.defaultSection, key.defaultKey));
        } else if (key.lineBreaks) {
            value = withLineBreaks(*value);
        }
        m_texts.insert(slot(key.section, key.key), *value);
    }
    m_texts.insert(slot("Form1", "Lang_ChooseSubtitles"), text("Form1", "OpenDialog5.Title"));
    for (const QString& key : form9CopiedKeys())
        m_texts.insert(slot("Form9", key), text("Form3", key));
}

QString LanguageTexts::text(const QString& section, const QString& key) const {
    return m_texts.value(slot(section, key));
}

QString LanguageTexts::mainWindowTitle() const {
    QString title = QLatin1String("Vireo (") + kVersionText + u')';
    if (m_nickname)
        title += QLatin1String(" - translated by ") + *m_nickname;
    return title;
}

QStringList LanguageTexts::keysOf(const QString& section) {
    if (section.compare(QLatin1String("Form9"), Qt::CaseInsensitive) == 0)
        return form9CopiedKeys();
    QStringList keys;
    for (const LanguageKey& key : languageKeys()) {
        if (key.section.compare(section, Qt::CaseInsensitive) == 0 && key.shown &&
            key.key != kNicknameKey)
            keys.append(key.key);
    }
    return keys;
}

} // namespace vireo
