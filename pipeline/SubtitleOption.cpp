#include "pipeline/SubtitleOption.h"

#include "vocabulary/ShellQuote.h"

#include <QRegularExpression>

namespace vireo {

namespace {

QString quotedPath(const QString& text) {
    return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')
               ? text.mid(1, text.size() - 2)
               : QString();
}

// " -sub "PATH" " or " -ifo "PATH" -sid N" without the outer blanks; empty for anything else.
// The path runs to the last quote, so a path holding quotes comes back whole.
QString requoted(const QString& core) {
    static const QLatin1String sub("-sub "), ifo("-ifo ");
    if (core.startsWith(sub)) {
        const QString path = quotedPath(core.mid(sub.size()).trimmed());
        return path.isEmpty() ? QString() : sub + shellDoubleQuoted(path);
    }
    if (core.startsWith(ifo)) {
        static const QRegularExpression sid(QStringLiteral("^(.*\")\\s+-sid\\s+(\\d+)$"));
        const auto m = sid.match(core.mid(ifo.size()).trimmed());
        const QString path = m.hasMatch() ? quotedPath(m.captured(1)) : QString();
        return path.isEmpty()
                   ? QString()
                   : ifo + shellDoubleQuoted(path) + QStringLiteral(" -sid ") + m.captured(2);
    }
    return {};
}

} // namespace

QString subtitleOptionForScript(const QString& option) {
    const QString core = option.trimmed();
    if (core.isEmpty())
        return option;
    const QString rebuilt = requoted(core);
    if (rebuilt.isEmpty())
        return QStringLiteral(" ");
    const qsizetype lead = option.indexOf(core);
    return option.left(lead) + rebuilt + option.mid(lead + core.size());
}

} // namespace vireo
