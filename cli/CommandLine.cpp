#include "cli/CommandLine.h"

#include <cstdio>

namespace vireo::cli {

std::optional<QString> CommandLine::takeValue(const QString& name) {
    std::optional<QString> value;
    for (qsizetype i = 0; i < m_args.size();) {
        if (m_args[i] != name) {
            ++i;
            continue;
        }
        if (i + 1 >= m_args.size()) {
            fail(name + QStringLiteral(" needs a value"));
            m_args.removeAt(i);
            continue;
        }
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
        while (i < m_args.size() && !m_args[i].startsWith(QLatin1String("--")))
            values << m_args.takeAt(i);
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
        if (a.startsWith(QLatin1String("--")))
            fail(QStringLiteral("unknown option ") + a);
    return m_args;
}

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
}

int printError(const QString& message) {
    std::fprintf(stderr, "vireo-cli: %s\n", message.toLocal8Bit().constData());
    return kUsageError;
}

} // namespace vireo::cli
