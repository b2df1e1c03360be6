/*
 * Cuts fields out of delimited text, takes paths apart, swaps delimiters for escape words and
 * back, and compares files. The path functions share one separator rule, isSeparatorIn, and the
 * extension functions build on fileNameOf, so a dot in a folder name never counts. The option
 * escapes wrap the path escapes, and isStorableInRecord runs both round trips to find text they
 * would change. Only isSameFile asks the file system; the rest work on the text alone.
 */
#include "vocabulary/FieldHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace vireo {

QString ExtraitMot(const QString& text, int n, QChar delimiter) {
    if (n <= 0)
        return {};
    int field = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && text[i] == delimiter)
            ++i;
        if (i >= size)
            break;
        const qsizetype start = i;
        while (i < size && text[i] != delimiter)
            ++i;
        // Only fields with text are counted: ";;a;b" with n = 2 gives "b".
        if (++field == n)
            return text.mid(start, i - start);
    }
    return {};
}

int CompteMots(const QString& text, QChar delimiter) {
    if (text.isEmpty())
        return 0;
    // "a,,b" counts 3 here, while ExtraitMot finds only two fields in it.
    return int(text.count(delimiter)) + 1;
}

bool isNetworkPath(const QString& path) {
    return path.startsWith(QLatin1String("\\\\"));
}

bool isSeparatorIn(const QString& path, QChar c) {
    return c == u'/' || (c == u'\\' && isNetworkPath(path));
}

QString ReductionChemin(const QString& path) {
    if (path.size() < 3)
        return path;
    // A colon ends the folder only as a drive letter's: "/v/12:30.avi" lies in "/v".
    const auto isDrive = [](const QString& text) {
        return text.size() == 2 && text.back() == u':';
    };
    QString rest = path;
    if (isSeparatorIn(path, rest.back()))
        rest.chop(1);
    if (rest.size() < 3 || isDrive(rest))
        return rest;
    // The separator test looks at the full path, because rest loses the leading "\\" of a network
    // path as it shrinks. "C:clip.avi" stops at "C:".
    while (!rest.isEmpty() && !isSeparatorIn(path, rest.back()) && !isDrive(rest))
        rest.chop(1);
    // A bare file name has no separator to stop at and is used up: no folder.
    if (rest.isEmpty())
        return {};
    if (rest == u"/")
        return rest;
    if (isSeparatorIn(path, rest.back()))
        rest.chop(1);
    return rest;
}

QString fileNameOf(const QString& path) {
    qsizetype i = path.size();
    while (i > 0 && !isSeparatorIn(path, path[i - 1]))
        --i;
    return path.mid(i);
}

QString extensionOf(const QString& path) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // lastIndexOf gives -1 without a dot and 0 for a leading one; both mean no extension.
    // "a.tar.gz" gives ".gz".
    return dot > 0 ? name.mid(dot) : QString();
}

bool hasExtension(const QString& path, QLatin1String extension) {
    return extensionOf(path).compare(extension, Qt::CaseInsensitive) == 0;
}

QString withExtension(const QString& path, const QString& extension) {
    return path.chopped(extensionOf(path).size()) + extension;
}

QString escapePath(const QString& path) {
    QString s = path;
    // The escape words hold neither "," nor ";", so the second replacement cannot touch what the
    // first wrote.
    s.replace(u',', QLatin1String(kCommaWord));
    s.replace(u';', QLatin1String(kSemicolonWord));
    return s;
}

QString unescapePath(const QString& stored) {
    QString s = stored;
    s.replace(QLatin1String(kCommaWord), QStringLiteral(","));
    s.replace(QLatin1String(kSemicolonWord), QStringLiteral(";"));
    return s;
}

QString escapeOption(const QString& option) {
    QString s = option;
    s.replace(u'-', QLatin1String(kMinusWord));
    return escapePath(s);
}

QString unescapeOption(const QString& stored) {
    QString s = stored;
    s.replace(QLatin1String(kMinusWord), QStringLiteral("-"));
    return unescapePath(s);
}

// Both forms must read back unchanged, so "_minus-b" is refused although it holds no escape word:
// as an option it is stored as "_minus_minus_b" and returns as "-minus_b".
bool isStorableInRecord(const QString& path) {
    // The words may also form across an escaped sign: "a_comma,b" is stored as
    // "a_comma_comma_b", which reads back as "a,comma_b".
    return !path.contains(u'\n') && !path.contains(u'\r') &&
           !path.contains(QLatin1String(kCommaWord)) &&
           !path.contains(QLatin1String(kSemicolonWord)) &&
           !path.contains(QLatin1String(kMinusWord)) && unescapePath(escapePath(path)) == path &&
           unescapeOption(escapeOption(path)) == path;
}

bool isSameFile(const QString& a, const QString& b) {
    // One file under two names: a link, a hard link, a bind mount, another spelling of the path.
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // A file not written yet: the same name in the same folder, however the folder is reached
    // (a link to it, "..").
    auto spelled = [](const QString& path) {
        const QFileInfo file(path);
        const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
        // canonicalFilePath is empty for a missing folder; the cleaned absolute path then stands
        // in.
        return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                                : folder + u'/' + file.fileName();
    };
    return spelled(a) == spelled(b);
}

} // namespace vireo
