// The text form of the value store file is described in platform/VALUE_STORE.md; this file
// reads and writes exactly that form.

#include "platform/ValueStoreFormat.h"

#include <QList>
#include <QStringView>
#include <algorithm>

namespace vireo {

namespace {

constexpr char16_t kSeparator = u'\\';
constexpr QStringView kHive = u"HKEY_CURRENT_USER";
constexpr char kFirstLine[] = "Vireo Value Store Version 1";

// Key names go into the section line unescaped, so what would break that line or not survive UTF-8
// is refused here: control characters and halves of surrogate pairs.
bool isCarriedInKeyName(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20 || c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half, so a low surrogate met at the top of the loop is known to
            // be unpaired.
            ++i;
        }
    }
    return true;
}

// Component by component, without case, so that a parent always sorts before its children.
bool keySortsBefore(const QString& a, const QString& b) {
    // Comparing whole strings would put "a-b" between "a" and "a\c", because '-' sorts before the
    // backslash. By components "a\c" comes before "a-b", and a key's sub-keys stay directly behind
    // it. The root's empty path gives one empty component and sorts first.
    const QList<QStringView> left = QStringView(a).split(kSeparator);
    const QList<QStringView> right = QStringView(b).split(kSeparator);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int order = left[i].compare(right[i], Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
    }
    // With equal common components the shorter path is the ancestor. Equal paths give false, as
    // the binary search in makeKey() needs.
    return left.size() < right.size();
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<std::uint32_t> parseHex(QStringView digits) {
    // Eight digits fill 32 bits, so the shift below cannot lose any. Fewer are accepted: "1f"
    // gives 1 * 16 + 15 = 31.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t number = 0;
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = number << 4 | std::uint32_t(digit);
    }
    return number;
}

void appendHex4(QString& out, char16_t unit) {
    // Padded to four digits because readQuoted() takes exactly four: 0x1b becomes "001b".
    out += QStringLiteral("%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
}

// The parser splits the file at line feeds before it looks at quotes, so a line break inside a
// text has to be escaped.
void appendQuoted(QString& out, QStringView text) {
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            continue;
        case u'"':
            out += u"\\\"";
            continue;
        case u'\r':
            out += u"\\r";
            continue;
        case u'\n':
            out += u"\\n";
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate()) {
            out += u"\\u";
            appendHex4(out, c.unicode());
        } else {
            out += c;
        }
    }
    out += u'"';
}

// Reads a quoted text starting at pos and leaves pos just after its closing quote.
bool readQuoted(QStringView line, qsizetype& pos, QString& out) {
    // On false, pos and out may be left half changed; the caller has to drop the whole line.
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u'"':
            out += u'"';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'u': {
            // pos is on the 'u', so the four digits end at pos + 4, which must still lie in the
            // line.
            if (pos + 4 >= line.size())
                return false;
            const auto unit = parseHex(line.sliced(pos + 1, 4));
            if (!unit)
                return false;
            // Surrogate halves are taken as they come, which brings back the unpaired ones that
            // appendQuoted() escaped.
            out += QChar(char16_t(*unit));
            // Stops on the last digit; the loop's own step moves past it.
            pos += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

void skipBlanks(QStringView line, qsizetype& pos) {
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
}

std::optional<ValueStore::Value> parseValueLine(QStringView line) {
    ValueStore::Value value;
    qsizetype pos = 0;
    // '@' stands for the value with the empty name, so value.name stays empty.
    if (line.startsWith(u'@'))
        pos = 1;
    else if (!readQuoted(line, pos, value.name))
        return std::nullopt;
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    skipBlanks(line, pos);
    const QStringView data = line.sliced(pos);
    if (data.startsWith(u'"')) {
        value.type = ValueStore::Type::String;
        // Nothing may follow the closing quote; parseValueStore() has already trimmed blanks at
        // the line's end.
        if (!readQuoted(line, pos, value.text) || pos != line.size())
            return std::nullopt;
        return value;
    }
    if (!data.startsWith(u"dword:", Qt::CaseInsensitive))
        return std::nullopt;
    // Six is the length of "dword:". The rest must be digits to the end of the line:
    // "dword:000002d0" gives 720.
    const auto number = parseHex(data.sliced(6));
    if (!number)
        return std::nullopt;
    value.type = ValueStore::Type::Integer;
    value.number = *number;
    return value;
}

// The key a section line opens, or -1 when its lines are to be skipped.
qsizetype sectionKey(StoredKeys& keys, QStringView line) {
    if (!line.endsWith(u']'))
        return -1;
    // The caller has seen the '[' and the check above the ']', so the line has at least two
    // characters and the length cannot be negative.
    const QStringView inside = line.sliced(1, line.size() - 2);
    const qsizetype cut = inside.indexOf(kSeparator);
    const QStringView hive = cut < 0 ? inside : inside.first(cut);
    if (hive.compare(kHive, Qt::CaseInsensitive) != 0)
        return -1;
    // The hive name alone opens the root key. A key that already exists is found again, so two
    // sections for one key are merged.
    const auto path = normalisedKeyPath(cut < 0 ? QString() : inside.sliced(cut + 1).toString());
    return path ? makeKey(keys, *path) : -1;
}

} // namespace

// Leading, trailing and doubled backslashes vanish: "\Software\\Vireo\" becomes "Software\Vireo".
// An empty result is the root, whereas nullopt means that the path cannot be stored. Case is left
// as given.
std::optional<QString> normalisedKeyPath(const QString& path) {
    const QStringList parts = path.split(kSeparator, Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (!isCarriedInKeyName(part))
            return std::nullopt;
    return parts.join(kSeparator);
}

// Expects a path from normalisedKeyPath(). The index holds until a key is inserted or erased.
qsizetype findKey(const StoredKeys& keys, const QString& path) {
    for (qsizetype i = 0; i < qsizetype(keys.size()); ++i)
        if (keys[i].path.compare(path, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype makeKey(StoredKeys& keys, const QString& path) {
    // The root has to be the first key: index 0 is returned for the empty path, and the search
    // below relies on the sorted order.
    if (keys.empty() || !keys.front().path.isEmpty())
        keys.insert(keys.begin(), StoredKey{});
    qsizetype index = 0;
    if (path.isEmpty())
        return index;
    QString parent;
    for (QStringView component : QStringView(path).split(kSeparator)) {
        QString wanted = parent;
        if (!wanted.isEmpty())
            wanted += kSeparator;
        wanted += component;
        index = findKey(keys, wanted);
        if (index < 0) {
            // Inserting at the lower bound keeps the keys sorted, so the next search works and the
            // file lists parents before children.
            const auto at = std::lower_bound(
                keys.begin(), keys.end(), wanted,
                [](const StoredKey& key, const QString& p) { return keySortsBefore(key.path, p); });
            const auto inserted = keys.insert(at, StoredKey{wanted, {}});
            index = inserted - keys.begin();
        }
        // Goes on with the stored spelling: if "Software" exists, asking for "SOFTWARE\Vireo" adds
        // "Software\Vireo".
        parent = keys[index].path;
    }
    return index;
}

bool setValue(StoredKey& key, const ValueStore::Value& value) {
    for (ValueStore::Value& stored : key.values) {
        if (stored.name.compare(value.name, Qt::CaseInsensitive) != 0)
            continue;
        // False tells changeStore() that nothing changed, which spares rewriting the file.
        if (stored.type == value.type && stored.text == value.text && stored.number == value.number)
            return false;
        // All three fields are copied, so nothing of the old type remains. The name keeps its
        // first spelling.
        stored.type = value.type;
        stored.text = value.text;
        stored.number = value.number;
        return true;
    }
    key.values.push_back(value);
    return true;
}

StoredKeys parseValueStore(const QByteArray& bytes) {
    // The root is there from the start, so an empty or missing file still gives one key.
    StoredKeys keys(1);
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    // Lines before the first section, the version line among them, are skipped unchecked.
    qsizetype current = -1;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        // Also removes the CR of files with CR LF line ends.
        line = line.trimmed();
        // A refused section sets current to -1, so its values are not added to the key before it.
        // A value line that does not parse is passed over alone, and of two lines with one name
        // the later wins.
        if (line.startsWith(u'['))
            current = sectionKey(keys, line);
        else if (current >= 0)
            if (const auto value = parseValueLine(line))
                setValue(keys[current], *value);
    }
    return keys;
}

QByteArray formatValueStore(const StoredKeys& keys) {
    QString out = QString::fromLatin1(kFirstLine) + u'\n';
    for (const StoredKey& key : keys) {
        out += u"\n[";
        out += kHive;
        if (!key.path.isEmpty()) {
            out += kSeparator;
            // Written raw, which normalisedKeyPath() makes possible. A ']' within a name does no
            // harm, since sectionKey() looks at the line's last character.
            out += key.path;
        }
        out += u"]\n";
        for (const ValueStore::Value& value : key.values) {
            if (value.name.isEmpty())
                out += u'@';
            else
                appendQuoted(out, value.name);
            out += u'=';
            if (value.type == ValueStore::Type::String) {
                appendQuoted(out, value.text);
            } else {
                out += u"dword:";
                // Eight digits with leading zeros: 720 is written as 000002d0.
                out += QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0'));
            }
            out += u'\n';
        }
    }
    return out.toUtf8();
}

} // namespace vireo
