/*
 * Entry point of vireo-cli: it prepares the process, checks the raw arguments, answers version and
 * help requests, and hands the rest to one command function, whose result becomes the exit code.
 * The command name is taken off the list first, so a command function sees just its own arguments.
 * Help is settled before the dispatch, so asking for it does not start a command.
 */
#include "cli/AddCommand.h"
#include "cli/CommandLine.h"
#include "cli/DevicesCommand.h"
#include "cli/HelpTexts.h"
#include "cli/OptionsCommand.h"
#include "cli/ProbeCommand.h"
#include "cli/RunCommand.h"
#include "cli/StopCommand.h"
#include "cli/StoreCommand.h"

#include "platform/PrivateFileModes.h"
#include "task/SourceProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Stays ahead of everything else, so that it is in force before a later step can create a
    // file.
    vireo::keepFilesPrivate();
    QCoreApplication app(argc, argv);
    using namespace vireo::cli;
    // This list is already decoded text, which is why the check below goes back to the bytes in
    // argv.
    QStringList args = QCoreApplication::arguments().mid(1);
    // An argument that is not UTF-8 arrives with its odd bytes replaced: a file it names would be
    // looked for, or written, under another name.
    for (int i = 1; i < argc; ++i)
        if (QFile::encodeName(QFile::decodeName(argv[i])) != argv[i])
            return printError(QStringLiteral("%1: its name is not valid UTF-8 and cannot be "
                                             "opened under it; rename the file or its folder")
                                  .arg(QFile::decodeName(argv[i])));
    vireo::quietMediaLibraryNotes(takeVerbose(args));
    if (args.isEmpty()) {
        // Usage shown for a missing command goes to stderr with an error code; help that was asked
        // for goes to stdout with 0.
        std::fputs(usageText().toUtf8().constData(), stderr);
        return kUsageError;
    }
    const QString first = args.first();
    if (first == u"--version") {
        say(versionText());
        return 0;
    }
    if (first == u"-h" || first == u"--help" || first == u"help") {
        // "help COMMAND" is that command's help.
        const auto one = args.size() > 1 ? commandHelp(args[1]) : std::nullopt;
        // An unknown name after help falls back to the general usage text, still with exit code 0.
        std::fputs((one ? *one : usageText()).toUtf8().constData(), stdout);
        return 0;
    }
    const QString command = args.takeFirst();
    // An unknown command has no help text, so adding a help flag to it still leads to the error at
    // the end.
    if (const auto help = commandHelp(command); help && asksForHelp(args)) {
        std::fputs(help->toUtf8().constData(), stdout);
        return 0;
    }
    if (command == QLatin1String("options"))
        return runOptionsCommand(args);
    if (command == QLatin1String("script"))
        return runScriptCommand(args);
    if (command == QLatin1String("run"))
        return runRunCommand(args);
    if (command == QLatin1String("resume"))
        return runResumeCommand(args);
    if (command == QLatin1String("stop"))
        return runStopCommand(args);
    if (command == QLatin1String("add"))
        return runAddCommand(args);
    if (command == QLatin1String("convert"))
        return runConvertCommand(args);
    if (command == QLatin1String("probe"))
        return runProbeCommand(args);
    if (command == QLatin1String("devices"))
        return runDevicesCommand(args);
    if (command == QLatin1String("store"))
        return runStoreCommand(args);
    return printError(
        QStringLiteral("unknown command %1; vireo-cli --help lists the commands").arg(command));
}
