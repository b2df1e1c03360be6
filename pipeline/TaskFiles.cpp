/*
 * Works out which files a task reads and compares them with the files tasks write, so that one
 * conversion does not destroy what another needs. filesReadBy() joins source and subtitle files,
 * each marked with its kind, and listConflicts() holds them against the names from
 * filesWrittenFor() by way of replaces(). The marks decide both how strict the comparison is and
 * how the message is worded. writesInto() stands apart and answers a similar question for a whole
 * folder.
 */
#include "pipeline/TaskFiles.h"

#include "pipeline/EncodingScript.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/FolderEntries.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vireo {

QStringList sourceFilesOf(const TaskRecord& record) {
    if (!record.isDvd())
        return {record.sourcePath()};
    QStringList parts;
    const QString base = unescapePath(record.titleBase());
    // Parts are numbered from 1: a count of 3 and a base ending in "VTS_01" ask for "VTS_01_1.vob"
    // to "VTS_01_3.vob".
    for (int i = 1; i <= record.vobCount(); ++i)
        parts << existingPathIgnoringCase(base + u'_' + QString::number(i) +
                                          QStringLiteral(".vob"));
    return parts;
}

std::optional<QString> subtitleFileOf(const TaskRecord& record) {
    // " -sub "PATH" " or " -ifo "PATH" -sid N": the path runs to the last quote.
    static const QRegularExpression option(QStringLiteral("^\\s*-(?:sub|ifo) \"(.+)\""));
    // The option is stored escaped, so it is unescaped before the match. In -ifo "a"b" -sid 2 the
    // greedy group takes a"b.
    const auto m = option.match(unescapeOption(record.subtitleOption()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

bool replaces(const QString& file, const QString& read, bool titlePart) {
    if (isSameFile(file, read))
        return true;
    if (!titlePart)
        return false;
    // Where the file system tells case apart, "vts_01_1.VOB" and "VTS_01_1.vob" are two files, so
    // the test for the same file is not enough for a title part.
    const QFileInfo a(file), b(read);
    return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) == 0 &&
           isSameFile(a.absolutePath(), b.absolutePath());
}

bool writesInto(const QString& file, const QString& folder) {
    // canonicalFilePath() resolves links and gives an empty text for a folder that does not exist,
    // which then counts as not written into.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // The folder is looked at and not the file, which may not exist before it is written.
    QStringList places{QFileInfo(file).absolutePath()};
    if (const QFileInfo link(file); link.isSymLink())
        places << QFileInfo(link.symLinkTarget()).absolutePath();
    for (const QString& place : places) {
        // The added slash keeps "/a/films" from counting as inside "/a/film".
        const QString real = QFileInfo(place).canonicalFilePath();
        if (!real.isEmpty() && (real == root || real.startsWith(root + u'/')))
            return true;
    }
    return false;
}

QList<ReadFile> filesReadBy(const TaskRecord& record) {
    QList<ReadFile> files;
    for (const QString& source : sourceFilesOf(record))
        files.append({source, false, record.isDvd()});
    if (const std::optional<QString> subtitles = subtitleFileOf(record))
        files.append({*subtitles, true, false});
    return files;
}

QStringList listConflicts(const QList<TaskRecord>& queued, const QList<TaskRecord>& added,
                          const QString& device) {
    QStringList problems;
    // Two queued tasks that read the same file would give the same sentence twice, so repeats are
    // dropped.
    auto say = [&](const QString& problem) {
        if (!problems.contains(problem))
            problems << problem;
    };
    for (const TaskRecord& task : added) {
        const QStringList written = filesWrittenFor(task.outputPath(), device);
        // Its own source is checked where it is chosen; its subtitles and title parts here.
        for (const ReadFile& own : filesReadBy(task))
            for (const QString& file : written)
                if ((own.subtitle || task.isDvd()) && replaces(file, own.path, own.titlePart))
                    say(QStringLiteral("the output %1 would overwrite the %2 %3")
                            .arg(file,
                                 own.subtitle ? QStringLiteral("subtitle file")
                                              : QStringLiteral("source"),
                                 own.path));
        for (const TaskRecord& other : queued) {
            const QStringList otherWritten = filesWrittenFor(other.outputPath(), device);
            for (const QString& file : written) {
                for (const ReadFile& read : filesReadBy(other))
                    if (replaces(file, read.path, read.titlePart))
                        say(QStringLiteral("the output %1 would overwrite the %2 of a task "
                                           "already in the list (%3)")
                                .arg(file,
                                     read.subtitle ? QStringLiteral("subtitle file")
                                                   : QStringLiteral("source"),
                                     read.path));
                for (const QString& theirs : otherWritten)
                    if (isSameFile(file, theirs))
                        say(QStringLiteral("the output %1 is written by a task already in the "
                                           "list too: one of the two films would be lost")
                                .arg(file));
            }
            // The opposite direction: the output of a queued task must not replace what the new
            // task is going to read.
            for (const ReadFile& read : filesReadBy(task))
                for (const QString& theirs : otherWritten)
                    if (replaces(theirs, read.path, read.titlePart))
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
