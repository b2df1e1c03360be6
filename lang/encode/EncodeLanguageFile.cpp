// Writes a language file kept in UTF-8 in the language's own code page with CR LF line ends, the
// form the program carries. A character the code page cannot hold stops the build, so that no
// translation reaches a user with a question mark in place of a letter.
//
// Usage: vireo-lang-encode CODE SOURCE.ini OUTPUT

#include "lang/CodePage.h"
#include "lang/LanguageCodes.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vireo-lang-encode CODE SOURCE OUTPUT\n");
        return 2;
    }
    const QString code = QString::fromLocal8Bit(argv[1]);
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s.\n", argv[2]);
        return 1;
    }
    QString text = QString::fromUtf8(source.readAll());
    text.remove(u'\r');
    text.replace(u'\n', QLatin1String("\r\n"));
    const QString codePage = vireo::fileCodePage(code);
    const auto bytes = vireo::encodeCodePage(text, codePage);
    if (!bytes) {
        // Name the first line that does not fit, for the translator.
        const QStringList lines = text.split(QLatin1String("\r\n"));
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (!vireo::encodeCodePage(lines[n], codePage)) {
                std::fprintf(stderr, "%s:%lld: a character has no place in %s.\n", argv[2],
                             static_cast<long long>(n + 1), qPrintable(codePage));
                break;
            }
        }
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly) || output.write(*bytes) != bytes->size()) {
        std::fprintf(stderr, "Cannot write %s.\n", argv[3]);
        return 1;
    }
    return 0;
}
