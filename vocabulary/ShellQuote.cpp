/*
 * Escapes text for double quotes in one pass, judging each backslash by its neighbours in the
 * input, not in the output.
 */
#include "vocabulary/ShellQuote.h"

namespace vireo {

static bool isShellSpecial(QChar c) {
    return c == u'"' || c == u'$' || c == u'`' || c == u'\\';
}

QString shellEscapeInDoubleQuotes(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            // A single backslash at the end would escape the closing quote. The text a\$b becomes
            // a\\\$b: the backslash is doubled, then "$" gets its own.
            const bool atEnd = i + 1 == text.size();
            const bool beforeSpecial = !atEnd && isShellSpecial(text[i + 1]);
            const bool afterBackslash = i > 0 && text[i - 1] == u'\\';
            out += (atEnd || beforeSpecial || afterBackslash) ? QStringLiteral("\\\\")
                                                              : QStringLiteral("\\");
        } else if (c == u'"' || c == u'$' || c == u'`') {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString shellDoubleQuoted(const QString& text) {
    return u'"' + shellEscapeInDoubleQuotes(text) + u'"';
}

} // namespace vireo
