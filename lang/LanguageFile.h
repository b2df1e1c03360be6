#pragma once
// A language file as read: "[Section]" headers and "key=value" lines, decoded from the
// language's code page.
//
// Section and key names compare without case; of two equal keys in a section the first counts,
// and so does the first of two equal sections. Blanks around names and values are dropped, a
// value in a matching pair of double or single quotes loses them, and a value keeps at most
// 2,047 characters, as much as the reader has room for.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vireo {

class LanguageFile {
  public:
    static constexpr qsizetype kMaxValueLength = 2047;

    LanguageFile() = default;
    explicit LanguageFile(const QString& text);
    // Decoded from the code page (an iconv name); undefined bytes become U+FFFD.
    static LanguageFile fromBytes(const QByteArray& bytes, const QString& codePage);

    std::optional<QString> value(const QString& section, const QString& key) const;

    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    const std::vector<Section>& sections() const { return m_sections; }

  private:
    std::vector<Section> m_sections;
};

} // namespace vireo
