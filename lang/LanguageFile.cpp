/*
 * Turns decoded text into sections of key and value entries, kept in file order, and answers
 * lookups by scanning them. fromBytes decodes and hands the text to the constructor, which does
 * the whole parse. Lines that fit neither form, and entries ahead of the first header, are dropped
 * without a report.
 */
#include "lang/LanguageFile.h"

#include "lang/CodePage.h"

#include <QList>
#include <QStringView>

namespace vireo {

namespace {

QString unquoted(QString value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

LanguageFile::LanguageFile(const QString& text) {
    Section* current = nullptr;
    // Splitting at the line feed leaves the carriage return of a CR LF file on the line; trimming
    // takes it off.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        // A byte order mark is no blank, so trimming keeps it, and the first header would not
        // begin with '['.
        if (line.startsWith(u'\uFEFF'))
            line = line.mid(1).trimmed();
        if (line.isEmpty())
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close > 0) {
                m_sections.push_back({line.mid(1, close - 1).trimmed().toString(), {}});
                // Taken afresh after each push_back, which may move the sections in memory.
                current = &m_sections.back();
                continue;
            }
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current == nullptr || equals <= 0)
            continue;
        const QStringView key = line.left(equals).trimmed();
        if (key.isEmpty())
            continue;
        QString value = unquoted(line.mid(equals + 1).trimmed().toString());
        // Cut after unquoting, so the quotes do not count towards the limit.
        value.truncate(kMaxValueLength);
        current->entries.push_back({key.toString(), value});
    }
}

LanguageFile LanguageFile::fromBytes(const QByteArray& bytes, const QString& codePage) {
    return LanguageFile(decodeCodePage(bytes, codePage).value_or(QString::fromLatin1(bytes)));
}

std::optional<QString> LanguageFile::value(const QString& section, const QString& key) const {
    for (const Section& s : m_sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first section of a name is read, as a profile reader does.
        for (const Entry& entry : s.entries) {
            if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
                return entry.value;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vireo
