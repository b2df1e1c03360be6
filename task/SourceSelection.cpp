/*
 * Turns the paths picked in the open and save dialogs into the sources, outputs and output text of
 * the next task. chooseSources() analyses the first file and goes no further when that fails,
 * while chooseOutput() leaves the sources alone and changes only where their results go, taking
 * the chapter file along. Once the fields are filled, each of them calls notifyChanged() as its
 * last change to the task.
 */
#include "task/SourceSelection.h"

#include "pipeline/EncodingScript.h"
#include "settings/DeviceCatalogue.h"
#include "settings/SettingsModel.h"
#include "task/ChapterFile.h"
#include "task/NextTask.h"
#include "task/OutputNaming.h"
#include "task/SourceAnalysis.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>

namespace vireo {

namespace {

QString shortDevice(const NextTask& task) {
    return getShortDevice(task.settings().device());
}

// The file a finished task leaves is the output's name, or on the devices whose files get a
// container step the copy beside it: either one existing is replaced.
void warnWhenExisting(const NextTask& task, const QString& output, SourceQuestions& questions) {
    // Stops at the first file that exists, so one choice gives at most one warning.
    for (const QString& file : filesWrittenFor(output, task.settings().device()))
        if (QFile::exists(file)) {
            questions.warnExistingOutput(file);
            return;
        }
}

} // namespace

SourceChoice chooseSources(NextTask& task, const QStringList& files, const QString& workDir,
                           SourceQuestions& questions) {
    if (files.isEmpty())
        return {};
    task.setOutputField(QString());
    // The outcome of this call with an empty path is ignored; only the analysis of the first file
    // decides whether the choice goes on.
    analyseSource(task, QString(), workDir, questions);
    const AnalysisOutcome analysis = analyseSource(task, files.first(), workDir, questions);
    if (!analysis.completed)
        return {false, analysis.error};

    task.sources = files;
    // Each source is its own film: its size, length, frame rate and bit rate go into its record.
    if (!task.modeDVD)
        for (const QString& source : files.mid(1))
            task.otherSources << analyseOtherSource(source, task.settings(), workDir);
    const QString S = shortDevice(task);
    // The field was emptied before the analysis, so a name found in it here was put there by the
    // analysis and not by an earlier choice.
    task.setOutputField(proposeOutputName(files.first(), task.outputField, S));
    // Two characters or fewer count as no output: "C:" has a size of 2 and takes the other branch.
    if (task.outputField.size() > 2) {
        warnWhenExisting(task, task.outputField, questions);
        const QString folder = ReductionChemin(task.outputField);
        task.outputs.clear();
        for (const QString& source : files)
            task.outputs << outputInFolder(folder, source, S, sourceChoiceExtensions());
        task.outputsText = task.outputs.join(QStringLiteral(" ; "));
    } else {
        task.outputsText.clear();
    }
    if (task.modeDVD)
        task.outputsText = task.outputField;
    task.notifyChanged();
    return {};
}

void chooseOutput(NextTask& task, const QString& chosenPath, SourceQuestions& questions) {
    // Kept before the field is overwritten, because moveChapterFile() needs the old name to find
    // the chapter file.
    const QString oldOutput = task.outputField;
    task.setOutputField(chosenPath);
    task.outputFolder = ReductionChemin(chosenPath);
    moveChapterFile(oldOutput, chosenPath);

    if (task.outputField.size() > 2) {
        warnWhenExisting(task, task.outputField, questions);
        // With no source chosen yet the outputs stay as they are.
        if (task.sources.size() == 1) {
            task.outputs = QStringList{chosenPath};
        } else if (task.sources.size() > 1) {
            const QString S = shortDevice(task);
            task.outputs.clear();
            for (const QString& source : task.sources)
                task.outputs << outputInFolder(task.outputFolder, source, S,
                                               outputChoiceExtensions());
        }
        if (!task.sources.isEmpty())
            task.outputsText = task.outputs.join(QStringLiteral(" ; "));
    } else {
        task.outputsText.clear();
    }
    task.notifyChanged();
}

bool moveChapterFile(const QString& oldOutput, const QString& newOutput) {
    const QString from = chapterFilePath(oldOutput);
    const QString to = chapterFilePath(newOutput);
    if (from == oldOutput || to == newOutput || from == to || !QFile::exists(from))
        return false;
    // QFile::rename() gives false instead of overwriting when the target exists, which is what
    // protects an existing chapter file.
    return QFile::rename(from, to);
}

} // namespace vireo
