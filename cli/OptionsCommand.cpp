/*
 * Prints what a task record turns into, for given settings. parse builds the record and its
 * context from the arguments, and both commands pass them to assembleEncoderOptions. `options`
 * prints that result, while `script` uses it to plan and print the script's lines. Any error ends
 * the command through printError before anything else is printed.
 */
#include "cli/OptionsCommand.h"

#include "cli/CommandLine.h"
#include "cli/OptionValues.h"
#include "pipeline/EncoderOptions.h"
#include "pipeline/EncodingScript.h"
#include "pipeline/TaskList.h"

#include <cstdio>

namespace vireo::cli {

namespace {

// All that the two commands need from their arguments. Context fields whose option is not given
// keep their defaults.
struct Parsed {
    TaskRecord record;
    EncodeContext context;
    bool preview = false;
};

// Reads RECORD and the flags shared by `options` and `script`; every switch starts off.
std::optional<Parsed> parse(QStringList args, bool allowPreview, QString& error) {
    // All options have to be taken from cl before positional() is called, because what is left is
    // then counted as the record.
    CommandLine cl(std::move(args));
    Parsed p;
    if (auto device = takeChecked(cl, QStringLiteral("--device"), deviceValue))
        p.context.device = *device;
    if (auto orientation = takeChecked(cl, QStringLiteral("--orientation"), orientationValue))
        p.context.orientation = *orientation;
    if (auto fps = takeChecked(cl, QStringLiteral("--fps"), fpsValue))
        p.context.framerate = *fps;
    if (auto font = cl.takeValue(QStringLiteral("--font")))
        p.context.fontFile = *font;
    if (auto codepage = cl.takeValue(QStringLiteral("--codepage")))
        p.context.encoding = *codepage;
    if (auto subsize = takeChecked(cl, QStringLiteral("--subsize"), subSizeValue))
        p.context.subSize = *subsize;
    // An unknown key does not end the loop; the error is picked up by the check after the
    // positional arguments.
    for (const QString& key : cl.takeList(QStringLiteral("--switch"))) {
        const auto sw = switchFromFileKey(key);
        if (!sw)
            cl.fail(QStringLiteral("unknown switch key: ") + key);
        else
            p.context.switches.set(*sw, true);
    }
    // Only `script` takes this flag; for `options` preview stays false.
    if (allowPreview)
        p.preview = cl.takeFlag(QStringLiteral("--preview"));
    const QStringList rest = cl.positional();
    // The count is checked only when nothing failed before, so that an earlier and more precise
    // message is not followed by this one.
    if (cl.error().isEmpty() && rest.size() != 1)
        cl.fail(QStringLiteral("give exactly one task record"));
    if (!cl.error().isEmpty()) {
        error = cl.error();
        return std::nullopt;
    }
    // Tested before parsing, so text that is no record gives a message and never reaches
    // TaskRecord::parse.
    if (!TaskRecord::isTaskRecord(rest.first())) {
        error = QStringLiteral("not a task record: ") + rest.first();
        return std::nullopt;
    }
    p.record = TaskRecord::parse(rest.first());
    return p;
}

} // namespace

int runOptionsCommand(QStringList args) {
    QString error;
    const auto p = parse(std::move(args), false, error);
    if (!p)
        return printError(error);
    // The five lines have fixed names before the "=", in a fixed order.
    const EncoderOptions o = assembleEncoderOptions(p->record, p->context);
    say(QStringLiteral("Params=") + o.params);
    say(QStringLiteral("Pass1=") + o.pass1);
    say(QStringLiteral("Pass2=") + o.pass2);
    say(QStringLiteral("FourCC=") + o.fourCC);
    say(QStringLiteral("Output=") + o.fich);
    return 0;
}

int runScriptCommand(QStringList args) {
    QString error;
    // Not const, unlike in runOptionsCommand, because the end percentage may be filled in below.
    // That has to happen before the options are assembled and the script planned, as both read the
    // record.
    auto p = parse(std::move(args), true, error);
    if (!p)
        return printError(error);
    // A record that was only added has no end percentage yet: it is then a run of its own.
    if (p->record.endPercent.isEmpty())
        p->record.endPercent = QStringLiteral("100");
    const EncoderOptions o = assembleEncoderOptions(p->record, p->context);
    for (const QString& line :
         buildEncodingScript(p->record, o, planScript(p->record, p->context, p->preview, 0)))
        say(line);
    return 0;
}

} // namespace vireo::cli
