/*
 * Maps a codeset name to the encoder's spelling, trying fixed names first, then the two numbered
 * families, and passing on the rest in lower case.
 */
#include "lang/SubtitleCodePage.h"

#include <QRegularExpression>
#include <langinfo.h>

namespace vireo {

QString subtitleCodePageOfCodeset(const QString& codeset) {
    const QString name = codeset.trimmed().toUpper();
    if (name == QLatin1String("UTF-8") || name == QLatin1String("UTF8"))
        return QStringLiteral("utf8");
    if (name == QLatin1String("ANSI_X3.4-1968") || name == QLatin1String("ASCII") ||
        name == QLatin1String("US-ASCII"))
        return QStringLiteral("latin1");
    // The separator is optional: "ISO8859-5", "ISO_8859-5" and "ISO-8859-5" all give "iso8859-5".
    static const QRegularExpression iso(QStringLiteral("^ISO[-_]?8859-(\\d+)$"));
    if (const auto m = iso.match(name); m.hasMatch())
        return QLatin1String("iso8859-") + m.captured(1);
    static const QRegularExpression windows(QStringLiteral("^(?:CP|WINDOWS-|IBM|MS)(\\d+)$"));
    if (const auto m = windows.match(name); m.hasMatch()) {
        const QString page = QLatin1String("cp") + m.captured(1);
        // The two pages renamed here must be caught before the general "cp" form is returned.
        if (page == QLatin1String("cp1252"))
            return QStringLiteral("latin1");
        if (page == QLatin1String("cp1255"))
            return QStringLiteral("iso8859-8-i");
        return page;
    }
    return codeset.trimmed().toLower();
}

// nl_langinfo answers for the locale set by setlocale; before that call it describes the "C"
// locale.
QString systemSubtitleCodePage() {
    return subtitleCodePageOfCodeset(QString::fromLatin1(nl_langinfo(CODESET)));
}

} // namespace vireo
