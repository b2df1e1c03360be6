// The manual page is written by hand; these tests keep it from falling behind `vireo-cli --help`.

#include "tests/helpers/RunProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using vireo::test::vireoCli;

namespace {

// The page as a reader sees its words: roff's \- is a dash, font changes are no characters.
QString manPageText() {
    QFile page(VIREO_SOURCE_DIR "/cli/man/vireo-cli.1");
    if (!page.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(page.readAll());
    text.replace(QRegularExpression(R"(\\f[BIRP])"), QString());
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    return text;
}

// Every option word of a text: a dash or two and a name, not part of a longer word
// ("re-muxed", "Ctrl-C" are no options).
QSet<QString> optionsIn(const QString& text) {
    QSet<QString> options;
    static const QRegularExpression option(R"((?<![\w-])--?[a-z][a-z0-9-]*(=[a-z]+)?(?![\w-]))");
    for (auto it = option.globalMatch(text); it.hasNext();)
        options << it.next().captured();
    return options;
}

bool containsWord(const QString& text, const QString& word) {
    return text.contains(
        QRegularExpression("(?<![\\w-])" + QRegularExpression::escape(word) + "(?![\\w-])"));
}

} // namespace

TEST(ManPage, NamesEveryOptionAndCommandTheHelpLists) {
    const QString page = manPageText();
    ASSERT_FALSE(page.isEmpty());
    const auto help = vireoCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);

    const QSet<QString> options = optionsIn(help.out);
    // The reading of the help itself: a few options every version has.
    for (const char* known : {"--device", "--progress=json", "--switch", "-o", "-h", "--version"})
        EXPECT_TRUE(options.contains(known)) << known;
    for (const QString& option : options)
        EXPECT_TRUE(containsWord(page, option))
            << "not in the manual page: " << option.toStdString();

    // The commands, as the help's lines start them.
    static const QRegularExpression commandLine(R"(\n  ([a-z]+)[ \n])");
    int commands = 0;
    for (auto it = commandLine.globalMatch(help.out); it.hasNext(); ++commands) {
        const QString command = it.next().captured(1);
        EXPECT_TRUE(page.contains(QRegularExpression("\n\\.B " + command + "\\b")))
            << "no paragraph for the command " << command.toStdString();
    }
    EXPECT_GE(commands, 10);
}

TEST(ManPage, SaysTheExitStatusesTheProgramUses) {
    const QString page = manPageText();
    const int status = page.indexOf(".SH EXIT STATUS");
    ASSERT_GE(status, 0);
    const QString section = page.mid(status, page.indexOf(".SH", status + 1) - status);
    for (const char* code : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"})
        EXPECT_TRUE(section.contains(code)) << code;
    // Bad usage is status 2, as the program answers it.
    EXPECT_EQ(vireoCli({"devices", "--no-such-option"}).exitCode, 2);
}
