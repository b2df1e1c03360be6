/*
 * Reads arguments by removal: a command takes the options it knows, and what remains is
 * positional. So positional must be called last, as it reports a leftover option as unknown, and
 * error is checked after it. The constructor sets aside what follows "--", so the take methods
 * never see it.
 */
#include "cli/CommandLine.h"

#include <cstdio>

namespace vireo::cli {

namespace {

const QString kEndOfOptions = QStringLiteral("--");

// "-x" or "--name", but not "-" or a negative number.
bool looksLikeOption(const QString& arg) {
    // "-5" parses as a number and counts as a value; "-5x" counts as an option.
    if (arg.size() < 2 || !arg.startsWith(u'-'))
        return false;
    bool number = false;
    arg.toDouble(&number);
    return !number;
}

} // namespace

CommandLine::CommandLine(QStringList args) {
    const qsizetype end = args.indexOf(kEndOfOptions);
    if (end >= 0) {
        m_afterOptions = args.mid(end + 1);
        args.resize(end);
    }
    m_args = std::move(args);
}

std::optional<QString> CommandLine::takeValue(const QString& name) {
    std::optional<QString> value;
    const QString joined = name + u'=';
    // The index moves only past arguments that stay, since a removal brings the next one to the
    // same place.
    for (qsizetype i = 0; i < m_args.size();) {
        if (m_args[i].startsWith(joined)) {
            value = m_args.takeAt(i).mid(joined.size());
            continue;
        }
        if (m_args[i] != name) {
            ++i;
            continue;
        }
        if (i + 1 >= m_args.size()) {
            fail(name + QStringLiteral(" needs a value"));
            m_args.removeAt(i);
            continue;
        }
        // Taken whatever it looks like, even with a leading dash.
        value = m_args[i + 1];
        m_args.remove(i, 2);
    }
    return value;
}

QStringList CommandLine::takeList(const QString& name) {
    QStringList values;
    for (qsizetype i = 0; i < m_args.size();) {
        if (m_args[i] != name) {
            ++i;
            continue;
        }
        m_args.removeAt(i);
        const qsizetype before = values.size();
        while (i < m_args.size() && !looksLikeOption(m_args[i]))
            values << m_args.takeAt(i);
        // values gathers over all occurrences, so only its growth shows whether this one had a
        // value.
        if (values.size() == before)
            fail(name + QStringLiteral(" needs a value"));
    }
    return values;
}

bool CommandLine::takeFlag(const QString& name) {
    return m_args.removeAll(name) > 0;
}

QStringList CommandLine::positional() {
    for (const QString& a : m_args)
        if (looksLikeOption(a))
            fail(QStringLiteral("unknown option %1 (a file whose name starts with - goes after --)")
                     .arg(a));
    return m_args + m_afterOptions;
}

bool takeVerbose(QStringList& args) {
    const qsizetype end = args.indexOf(kEndOfOptions);
    const QStringList options = end < 0 ? args : args.mid(0, end);
    const qsizetype count = options.count(QStringLiteral("--verbose"));
    // removeOne drops the first match, so a "--verbose" after "--" stays as a file name.
    for (qsizetype i = 0; i < count; ++i)
        args.removeOne(QStringLiteral("--verbose"));
    return count > 0;
}

bool asksForHelp(const QStringList& args) {
    for (const QString& a : args) {
        if (a == kEndOfOptions)
            return false;
        if (a == u"-h" || a == u"--help")
            return true;
    }
    return false;
}

namespace {
bool g_sayOnError = false;
} // namespace

void say(const QString& line) {
    std::fprintf(g_sayOnError ? stderr : stdout, "%s\n", line.toUtf8().constData());
}

void sayOnStandardError(bool onError) {
    g_sayOnError = onError;
}

int printError(const QString& message) {
    std::fprintf(stderr, "vireo-cli: %s\n", message.toLocal8Bit().constData());
    // Returned so that a command can report and exit in one statement.
    return kUsageError;
}

} // namespace vireo::cli
