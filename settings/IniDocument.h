#pragma once
// A profile (INI) file held as its lines, so that rewriting some keys keeps every other byte of
// it: other sections, other keys, comments and lines that are no setting at all.
//
// It reads as the profile functions do: section and key names compare without case and without
// surrounding blanks, the value is what follows the first "=" (blanks and one pair of matching
// quotes removed), and of repeated sections or keys the first one counts. Any bytes are accepted.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vireo {

class IniDocument {
  public:
    IniDocument() = default;
    explicit IniDocument(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    // Replaces the key's line in place, or adds it at the end of its section, or adds the
    // section at the end of the document. Line breaks in the value become blanks.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Every line ended by CR LF.
    QByteArray toBytes() const;

  private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray raw; // without its line end
        Kind kind = Kind::Other;
        qsizetype nameFrom = 0, nameSize = 0;   // section or key name
        qsizetype valueFrom = 0, valueSize = 0; // key lines only
    };

    static Line parseLine(QByteArray raw, qsizetype contentFrom);
    static bool nameIs(const Line& line, const QByteArray& name);
    // Index of the first section header with this name, and the end of that section.
    std::optional<std::size_t> findSection(const QByteArray& name) const;
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, const QByteArray& key) const;

    std::vector<Line> m_lines;
};

} // namespace vireo
