#include "pipeline/TaskFiles.h"

#include "pipeline/EncodingScript.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/FolderEntries.h"

#include <QRegularExpression>

namespace vireo {

QStringList sourceFilesOf(const TaskRecord& record) {
    if (!record.isDvd())
        return {record.sourcePath()};
    QStringList parts;
    const QString base = unescapePath(record.titleBase());
    for (int i = 1; i <= record.vobCount(); ++i)
        parts << existingPathIgnoringCase(base + u'_' + QString::number(i) +
                                          QStringLiteral(".vob"));
    return parts;
}

std::optional<QString> subtitleFileOf(const TaskRecord& record) {
    // " -sub "PATH" " or " -ifo "PATH" -sid N": the path runs to the last quote.
    static const QRegularExpression option(QStringLiteral("^\\s*-(?:sub|ifo) \"(.+)\""));
    const auto m = option.match(unescapeOption(record.subtitleOption()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

namespace {

struct ReadFile {
    QString path;
    bool subtitle = false;
};

QList<ReadFile> filesReadBy(const TaskRecord& record) {
    QList<ReadFile> files;
    for (const QString& source : sourceFilesOf(record))
        files.append({source, false});
    if (const std::optional<QString> subtitles = subtitleFileOf(record))
        files.append({*subtitles, true});
    return files;
}

bool sameSources(const TaskRecord& a, const TaskRecord& b) {
    const QStringList ours = sourceFilesOf(a), theirs = sourceFilesOf(b);
    if (ours.size() != theirs.size())
        return false;
    for (qsizetype i = 0; i < ours.size(); ++i)
        if (!isSameFile(ours[i], theirs[i]))
            return false;
    return true;
}

} // namespace

QStringList listConflicts(const QList<TaskRecord>& queued, const QList<TaskRecord>& added,
                          const QString& device) {
    QStringList problems;
    auto say = [&](const QString& problem) {
        if (!problems.contains(problem))
            problems << problem;
    };
    for (const TaskRecord& task : added) {
        const QStringList written = filesWrittenFor(task.outputPath(), device);
        // Its own source is checked where it is chosen; its subtitles and title parts here.
        for (const ReadFile& own : filesReadBy(task))
            for (const QString& file : written)
                if ((own.subtitle || task.isDvd()) && isSameFile(file, own.path))
                    say(QStringLiteral("the output %1 would overwrite the %2 %3")
                            .arg(file,
                                 own.subtitle ? QStringLiteral("subtitle file")
                                              : QStringLiteral("source"),
                                 own.path));
        for (const TaskRecord& other : queued) {
            const QStringList otherWritten = filesWrittenFor(other.outputPath(), device);
            for (const QString& file : written) {
                for (const ReadFile& read : filesReadBy(other))
                    if (isSameFile(file, read.path))
                        say(QStringLiteral("the output %1 would overwrite the %2 of a task "
                                           "already in the list (%3)")
                                .arg(file,
                                     read.subtitle ? QStringLiteral("subtitle file")
                                                   : QStringLiteral("source"),
                                     read.path));
                // The same film added twice comes out the same; another one would replace it.
                for (const QString& theirs : otherWritten)
                    if (isSameFile(file, theirs) && !sameSources(task, other))
                        say(QStringLiteral("the output %1 is written by a task already in the "
                                           "list too: one of the two films would be lost")
                                .arg(file));
            }
            for (const ReadFile& read : filesReadBy(task))
                for (const QString& theirs : otherWritten)
                    if (isSameFile(read.path, theirs))
                        say(QStringLiteral("the %1 %2 is written by a task already in the list "
                                           "(its output %3)")
                                .arg(read.subtitle ? QStringLiteral("subtitle file")
                                                   : QStringLiteral("source"),
                                     read.path, other.outputPath()));
        }
    }
    return problems;
}

} // namespace vireo
