#pragma once
// Choosing the sources and the output of the next task, once the dialogs have given the paths.

#include "task/SourceQuestions.h"

#include <QString>
#include <QStringList>

namespace vireo {

class NextTask;

inline constexpr char kCannotOpenSource[] =
    "Sorry, can't open this file : file format not recognized.";

struct SourceChoice {
    bool opened = true; // false: the analysis stopped, give kCannotOpenSource after the error
    QString error;      // the analysis's error
};

// The files chosen in the open dialog, in dialog order (nothing chosen changes nothing). The
// first is analysed; then every source gets its output: beside the first source, or in the folder
// of the output a DVD title named. The device update that precedes the dialog is the caller's.
SourceChoice chooseSources(NextTask& task, const QStringList& files, const QString& workDir,
                           SourceQuestions& questions);

// The path chosen in the save dialog: the chapter file follows the output, and every source gets
// its output in the chosen folder (one source: the chosen path itself).
void chooseOutput(NextTask& task, const QString& chosenPath, SourceQuestions& questions);

// Moves the chapter file of the old output to the chapter-file name of the new one. Nothing
// moves when either name is not a chapter-file name of its own (an output named without ".avi"
// or ".ogm"): that file is the output itself, a user's file. An existing file is never replaced.
bool moveChapterFile(const QString& oldOutput, const QString& newOutput);

} // namespace vireo
