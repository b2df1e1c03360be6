/*
 * Turns one task into the lines of a shell script. planScript fixes the percentages and the
 * optional steps, and buildEncodingScript lays them out in running order: a step line before each
 * encoder call, separators for the logs, and a closing launcher line. The order matters, because
 * the container copy reads the encoded file, so the line that deletes that file has to come after
 * it. Paths are quoted for the shell before they enter a line.
 */
#include "pipeline/EncodingScript.h"

#include "settings/DeviceCatalogue.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/FolderEntries.h"
#include "vocabulary/ShellQuote.h"
#include "vocabulary/ToolContract.h"

namespace vireo {

namespace {
const QString kLogs = QStringLiteral(" >> 1.txt 2>> 2.txt");
const QString kBlankEcho = QStringLiteral("echo \" \"") + kLogs;

QString echoLine(QChar c) {
    return QStringLiteral("echo \"") + QString(tools::kSeparatorLength, c) + u'"' + kLogs;
}

QString stepLine(int state, const QString& label) {
    return QStringLiteral("./LauMin.exe %1 1 \"%2\"").arg(state).arg(label);
}
} // namespace

ScriptPlan planScript(const TaskRecord& record, const EncodeContext& context, bool preview,
                      int startState) {
    ScriptPlan plan;
    plan.jeune = record.endPercent.toInt();
    // Keeps the start between 0 and the task's end, so the steps never count backwards: a start of
    // 60 with an end of 50 becomes 50.
    plan.vieux = qBound(0, startState, plan.jeune);
    plan.twoPasses = context.switches[Switch::TwoPass] && !context.switches[Switch::VideoCopy];
    plan.remux = isRemuxDevice(context.device) && !preview;
    return plan;
}

QString remuxedPath(const QString& fich) {
    // Always another name than fich: the encoded file is deleted once the copy is made.
    const QString extension =
        hasExtension(fich, QLatin1String(".avi")) ? QStringLiteral(".avi") : extensionOf(fich);
    return withExtension(fich, u'_' + extension);
}

QStringList filesWrittenFor(const QString& fich, const QString& device) {
    // No preview flag comes in here, so a re-mux device gets both names even where planScript
    // would drop the container step.
    if (!isRemuxDevice(normaliseDeviceName(device)))
        return {fich};
    return {fich, remuxedPath(fich)};
}

QString catCommand(const TaskRecord& record) {
    QString cat = QStringLiteral("./cat.exe");
    const QString base = unescapePath(record.titleBase());
    for (int i = 1; i <= record.vobCount(); ++i)
        cat += u' ' + shellDoubleQuoted(existingPathIgnoringCase(base + u'_' + QString::number(i) +
                                                                 QStringLiteral(".vob")));
    return cat;
}

QStringList buildEncodingScript(const TaskRecord& record, const EncoderOptions& o,
                                const ScriptPlan& plan) {
    const QString fich = shellDoubleQuoted(o.fich);
    // The pass-2 line has no space before its first ">>".
    auto encoderLine = [&](const QString& options, bool secondPass) {
        // The title files are piped in, and the lone "-" makes the encoder read standard input.
        // This case returns before secondPass is looked at, so its line keeps the space.
        if (record.isDvd())
            return catCommand(record) + QStringLiteral(" | ./mencoder.exe ") + options +
                   QStringLiteral(" -") + kLogs;
        const QString line =
            QStringLiteral("./mencoder.exe ") + shellDoubleQuoted(o.fichierDepart) + u' ' + options;
        return secondPass ? line + kLogs.mid(1) : line + kLogs;
    };
    const QString remuxLine = QStringLiteral("./mencoder.exe ") + fich +
                              QStringLiteral(" -ovc copy -oac copy -ffourcc ") + o.fourCC +
                              QStringLiteral(" -o ") + shellDoubleQuoted(remuxedPath(o.fich)) +
                              kLogs;
    const QString deleteLine = QStringLiteral("./LauMin.exe VDub ") + fich;
    // The encoded file goes only once the container step has written its copy.
    const QString replaceLine = deleteLine + u' ' + shellDoubleQuoted(remuxedPath(o.fich)) + kLogs;
    const int jeune = plan.jeune;
    const int vieux = plan.vieux;

    QStringList lines;
    auto lastEncoding = [&](const QString& label, const QString& options, bool secondPass) {
        if (plan.remux) {
            // For a task running from 50 to 100, encoding announces 96 (50 + 5000 / 108, rounded
            // down) and the container copy announces 100.
            lines << stepLine(lastPassState(vieux, jeune), label) << encoderLine(options, secondPass)
                  << stepLine(jeune, QStringLiteral("AVI container creation")) << remuxLine;
        } else {
            lines << stepLine(jeune, label) << encoderLine(options, secondPass);
        }
    };

    if (plan.twoPasses) {
        // From 50 to 100 the first pass announces 70. The delete line names the same file as the
        // later steps, so it must stay ahead of pass 2 or it would remove the finished encoding.
        lines << stepLine(pass1State(vieux, jeune), QStringLiteral("Encoding PASS 1"))
              << encoderLine(o.pass1, false) << kBlankEcho << kBlankEcho << echoLine(u'=')
              << kBlankEcho << kBlankEcho << deleteLine;
        lastEncoding(QStringLiteral("Encoding PASS 2"), o.pass2, true);
    } else {
        lastEncoding(QStringLiteral("Encoding streams"), o.params, false);
    }
    lines << kBlankEcho << kBlankEcho;
    if (plan.remux)
        lines << replaceLine;
    // The file name is joined on after arg() has run, so a "%1" inside it stays as it is.
    lines << echoLine(u'=') << echoLine(QLatin1Char(tools::kTaskSeparatorChar)) << echoLine(u'=')
          << kBlankEcho << kBlankEcho << QStringLiteral("./LauMin.exe %1 5 ").arg(jeune) + fich;
    return lines;
}

} // namespace vireo
