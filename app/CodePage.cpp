#include "app/CodePage.h"

#include <QRegularExpression>
#include <clocale>
#include <langinfo.h>

namespace vireo {

QString subtitleEncodingFor(const QString& codeset) {
    const QString upper = codeset.toUpper();
    QString encoding;
    if (upper == u"UTF-8" || upper == u"UTF8") {
        encoding = QStringLiteral("utf8");
    } else if (upper.startsWith(QLatin1String("ISO-8859-")) ||
               upper.startsWith(QLatin1String("ISO8859-"))) {
        encoding = QStringLiteral("iso8859-") + upper.section(u'-', -1);
    } else {
        // A code page number ("CP1251", "WINDOWS-1251"); plain ASCII and the rest read as UTF-8,
        // which holds ASCII unchanged.
        static const QRegularExpression codePage(QStringLiteral("^(?:CP|WINDOWS-|IBM)(\\d+)$"));
        const QRegularExpressionMatch number = codePage.match(upper);
        encoding =
            number.hasMatch() ? QStringLiteral("cp") + number.captured(1) : QStringLiteral("utf8");
    }
    if (encoding == u"cp1252")
        return QStringLiteral("latin1");
    if (encoding == u"cp1255")
        return QStringLiteral("iso8859-8-i");
    return encoding;
}

QString localeCodeset() {
    // The character set of the user's locale, not of the "C" locale a program starts in.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const QByteArray kept = previous ? QByteArray(previous) : QByteArray("C");
    std::setlocale(LC_CTYPE, "");
    const QString codeset = QString::fromLatin1(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, kept.constData());
    return codeset;
}

} // namespace vireo
