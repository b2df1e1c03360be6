/*
 * Holds an INI text as a list of lines, so that one value can change while the other lines keep
 * their bytes. The constructor splits the text and parseLine() marks where the name and value lie
 * inside each raw line. Lookups walk the list from the top, first to the section header and then
 * through the lines up to the next header. setValue() replaces or inserts a line made by the same
 * parser, and toBytes() joins the raw lines again, ending each with CR LF.
 */
#include "settings/IniDocument.h"

#include <QByteArrayView>

namespace vireo {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The line feed is missing because lines are split at it; a stray carriage return counts as a
// blank and is trimmed.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Narrows [from, from + size) of `text` to its part without surrounding blanks.
void trim(const QByteArray& text, qsizetype& from, qsizetype& size) {
    // A range of blanks only shrinks to size 0 here, and the second loop then has nothing to read.
    while (size > 0 && isBlank(text[from])) {
        ++from;
        --size;
    }
    while (size > 0 && isBlank(text[from + size - 1]))
        --size;
}

// A line break inside a name or value would split the entry in two when the text is read again.
// "a\nb" becomes "a b".
QByteArray withoutLineBreaks(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes) {
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        // A last line without a line feed still counts, while a final line feed adds no empty
        // line: "a=1\n" gives one line.
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype size = end - from;
        if (size > 0 && bytes[from + size - 1] == '\r')
            --size;
        QByteArray raw = bytes.mid(from, size);
        // The byte order mark stays in the raw line and is written back, but parsing starts after
        // it; otherwise a "[" behind it would not be seen as the start of a section.
        const qsizetype contentFrom = from == 0 && raw.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
        m_lines.push_back(parseLine(std::move(raw), contentFrom));
        from = next;
    }
}

// Names and values are kept as offsets into line.raw, so raw must not be edited without parsing it
// again.
IniDocument::Line IniDocument::parseLine(QByteArray raw, qsizetype contentFrom) {
    Line line;
    line.raw = std::move(raw);
    qsizetype from = contentFrom;
    qsizetype size = line.raw.size() - contentFrom;
    trim(line.raw, from, size);
    if (size > 0 && line.raw[from] == '[') {
        // The last "]" closes the name, and text after it is ignored but kept in raw. A line with
        // no "]" goes on to the key test, so "[x=1" is a key named "[x".
        const qsizetype close = line.raw.lastIndexOf(']', from + size - 1);
        if (close > from) {
            line.kind = Kind::Section;
            line.nameFrom = from + 1;
            line.nameSize = close - from - 1;
            trim(line.raw, line.nameFrom, line.nameSize);
            return line;
        }
    }
    // The first "=" separates, so "a=b=c" has the value "b=c". Semicolons get no special
    // treatment: ";a=1" is a key named ";a", which a search for "a" does not match.
    const qsizetype equals = line.raw.indexOf('=', from);
    if (equals < 0 || equals >= from + size)
        return line;
    line.nameFrom = from;
    line.nameSize = equals - from;
    trim(line.raw, line.nameFrom, line.nameSize);
    if (line.nameSize == 0)
        return line;
    line.kind = Kind::Key;
    line.valueFrom = equals + 1;
    line.valueSize = from + size - line.valueFrom;
    trim(line.raw, line.valueFrom, line.valueSize);
    // One pair of equal quotes is taken off. For name = "a b" the value starts at 6 with size 6,
    // is trimmed to 7 and 5, and ends as 8 and 3. The size test keeps a lone quote from serving as
    // both ends.
    if (line.valueSize >= 2) {
        const char first = line.raw[line.valueFrom];
        if ((first == '"' || first == '\'') &&
            line.raw[line.valueFrom + line.valueSize - 1] == first) {
            ++line.valueFrom;
            line.valueSize -= 2;
        }
    }
    return line;
}

// Only ASCII letters are compared without case. The line must be a section or a key, so callers
// test its kind first.
bool IniDocument::nameIs(const Line& line, const QByteArray& name) {
    return QByteArrayView(line.raw)
               .sliced(line.nameFrom, line.nameSize)
               .compare(name, Qt::CaseInsensitive) == 0;
}

// When a section appears twice the first one is used, for reading and for writing.
std::optional<std::size_t> IniDocument::findSection(const QByteArray& name) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && nameIs(m_lines[i], name))
            return i;
    return std::nullopt;
}

// Returns the index after the section's last line, which is the size of the list for the last
// section.
std::size_t IniDocument::sectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
        ++end;
    return end;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t header, const QByteArray& key) const {
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Key && nameIs(m_lines[i], key))
            return i;
    return std::nullopt;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const std::optional<std::size_t> header = findSection(section.toUtf8());
    if (!header)
        return std::nullopt;
    const std::optional<std::size_t> index = findKey(*header, key.toUtf8());
    if (!index)
        return std::nullopt;
    const Line& line = m_lines[*index];
    // A key with nothing after "=" gives an empty text; nullopt is kept for a missing section or
    // key.
    return QString::fromUtf8(QByteArrayView(line.raw).sliced(line.valueFrom, line.valueSize));
}

bool IniDocument::hasSection(const QString& section) const {
    return findSection(section.toUtf8()).has_value();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QByteArray sectionName = withoutLineBreaks(section);
    const QByteArray keyName = withoutLineBreaks(key);
    Line line = parseLine(keyName + '=' + withoutLineBreaks(value), 0);

    std::optional<std::size_t> header = findSection(sectionName);
    if (!header) {
        // Puts a blank line before a new section, unless the document is empty or already ends
        // with one.
        if (!m_lines.empty() && !m_lines.back().raw.trimmed().isEmpty())
            m_lines.push_back(parseLine(QByteArray(), 0));
        m_lines.push_back(parseLine('[' + sectionName + ']', 0));
        m_lines.push_back(std::move(line));
        return;
    }
    if (const std::optional<std::size_t> index = findKey(*header, keyName)) {
        // The whole line is replaced, so the key takes the case given and the old spacing is gone.
        m_lines[*index] = std::move(line);
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    std::size_t insertAt = sectionEnd(*header);
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, insertAt goes from
    // 3 to 2. The bound keeps it below this section's own header.
    while (insertAt > *header + 1 && m_lines[insertAt - 1].raw.trimmed().isEmpty())
        --insertAt;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertAt), std::move(line));
}

QByteArray IniDocument::toBytes() const {
    qsizetype size = 0;
    // The 2 is for the CR LF added to each line, so the bytes are reserved in one go.
    for (const Line& line : m_lines)
        size += line.raw.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const Line& line : m_lines)
        bytes.append(line.raw).append("\r\n");
    return bytes;
}

} // namespace vireo
