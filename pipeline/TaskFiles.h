#pragma once
// The files of a task besides its output: what it reads (its source, or the parts of its DVD
// title, and its subtitle file). No task may write over a file that a task of its list reads,
// nor two tasks of a list write the same file: the one written first would be lost.

#include "pipeline/TaskRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vireo {

// The source of a plain task, or the parts of a DVD title as they are on disk.
QStringList sourceFilesOf(const TaskRecord& record);

// The subtitle file a task burns in (or a DVD title's IFO file it reads them from); none when
// it has no subtitle option.
std::optional<QString> subtitleFileOf(const TaskRecord& record);

// A file a task reads, and what it is to the task.
struct ReadFile {
    QString path;
    bool subtitle = false;  // its subtitle file (or DVD IFO file), else its source
    bool titlePart = false; // a part of a DVD title, found whatever the case of its name
};

// Everything a task reads: its source (or title parts), then its subtitle file.
QList<ReadFile> filesReadBy(const TaskRecord& record);

// Whether writing `file` replaces `read`, a file a task reads: the same file, or for a DVD
// title part (`titlePart`) a file of the same name but for its case in the same folder, since
// the title is read from whichever of the two is there.
bool replaces(const QString& file, const QString& read, bool titlePart);

// Whether writing `file` would write into `folder` or a folder below it, also through a link
// (written through, the link's target is what changes).
bool writesInto(const QString& file, const QString& folder);

// Why the tasks `added` cannot join `queued` in one list, for `device` (whose container step
// may write a copy beside each output): one sentence a problem, none when they can.
QStringList listConflicts(const QList<TaskRecord>& queued, const QList<TaskRecord>& added,
                          const QString& device);

} // namespace vireo
