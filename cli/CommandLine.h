#pragma once
// Small argument reader shared by the vireo-cli commands.

#include <QString>
#include <QStringList>
#include <optional>

namespace vireo::cli {

class CommandLine {
  public:
    // Everything after a "--" is positional, whatever it looks like.
    explicit CommandLine(QStringList args);

    // Takes "--name VALUE" or "--name=VALUE"; the last one given wins. Sets an error when the value
    // is missing.
    std::optional<QString> takeValue(const QString& name);
    // Takes every "--name A [B ...]": the values up to the next option ("-o" too), all occurrences.
    QStringList takeList(const QString& name);
    bool takeFlag(const QString& name);
    // What is left once the options are taken: the positional arguments, in order. An option
    // nobody took is an error.
    QStringList positional();

    QString error() const { return m_error; }
    void fail(const QString& message) {
        if (m_error.isEmpty())
            m_error = message;
    }

  private:
    QStringList m_args;
    QStringList m_afterOptions; // what followed "--"
    QString m_error;
};

// Failure exit status for unusable input.
inline constexpr int kUsageError = 2;

int printError(const QString& message);

// Takes every "--verbose" before any "--": whether one was there.
bool takeVerbose(QStringList& args);

// Whether an argument asks for help: "-h" or "--help" before any "--".
bool asksForHelp(const QStringList& args);

// One line of the command's account, on standard output ...
void say(const QString& line);
// ... or on standard error from now on, where standard output is for a program reading JSON
// lines alone (--progress=json).
void sayOnStandardError(bool onError);

} // namespace vireo::cli
