/*
 * Keeps what a run began with in four text files of the working directory, so that a resumed run
 * can get it back. The stored tasks act as a key: recalledRunFiles() uses the kept paths and films
 * only if the tasks left are the tail of those stored. The switches are read without that check.
 */
#include "pipeline/RunMemory.h"

#include "pipeline/TaskList.h"
#include "platform/AtomicFile.h"

#include <QFile>

namespace vireo {

namespace {

QString tasksFile(const QString& workDir) {
    return workDir + QStringLiteral("vireo-run-tasks.txt");
}

QString keptFile(const QString& workDir) {
    return workDir + QStringLiteral("vireo-run-kept.txt");
}

QString filmsFile(const QString& workDir) {
    return workDir + QStringLiteral("vireo-run-films.txt");
}

QString switchesFile(const QString& workDir) {
    return workDir + QStringLiteral("vireo-run-switches.txt");
}

// A file that cannot be opened gives an empty list, just as an empty one does. Blank lines are
// dropped, and so is the CR of a line end.
QStringList readPaths(const QString& path) {
    QStringList paths;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                paths << QString::fromUtf8(line).remove(u'\r');
    return paths;
}

} // namespace

void rememberRunFiles(const QString& workDir, const RunFiles& files) {
    writeListFile(tasksFile(workDir), files.records);
    writeLinesAtomically(keptFile(workDir), files.kept);
    // Two lines a film: the task that made it, then the film.
    QStringList films;
    // value(i) gives an empty text where a film has no matching task, instead of reading past the
    // end.
    for (qsizetype i = 0; i < files.films.size(); ++i)
        films << files.filmTasks.value(i) << files.films[i];
    writeLinesAtomically(filmsFile(workDir), films);
}

RunFiles recalledRunFiles(const QString& workDir, const QList<TaskRecord>& left) {
    RunFiles files{left, {}, {}, {}};
    const ListLoadResult began = readListFile(tasksFile(workDir));
    // Only for the run that left these tasks: they are the last of those it began with.
    const qsizetype done = began.records.size() - left.size();
    if (!began.opened || done < 0)
        return files;
    // With 5 tasks at the start and 2 left, done is 3 and entries 3 and 4 are compared. The sixth
    // field stays out, so a changed percentage does not matter.
    for (qsizetype i = 0; i < left.size(); ++i)
        if (began.records[done + i].firstFiveFields() != left[i].firstFiveFields())
            return files;
    files.records = began.records;
    files.kept = readPaths(keptFile(workDir));
    const QStringList films = readPaths(filmsFile(workDir));
    // A last line without a partner is ignored, which keeps both lists equally long.
    for (qsizetype i = 0; i + 1 < films.size(); i += 2) {
        files.filmTasks << films[i];
        files.films << films[i + 1];
    }
    return files;
}

void rememberRunSwitches(const QString& workDir, const RunSwitches& switches) {
    QStringList lines;
    for (const QString& key : switches.on)
        lines << QStringLiteral("on ") + key;
    for (const QString& key : switches.off)
        lines << QStringLiteral("off ") + key;
    writeLinesAtomically(switchesFile(workDir), lines);
}

RunSwitches recalledRunSwitches(const QString& workDir) {
    RunSwitches switches;
    // Lines with neither prefix are skipped; 3 and 4 are the prefix lengths, blank included.
    for (const QString& line : readPaths(switchesFile(workDir))) {
        if (line.startsWith(QLatin1String("on ")))
            switches.on << line.mid(3);
        else if (line.startsWith(QLatin1String("off ")))
            switches.off << line.mid(4);
    }
    return switches;
}

void forgetRunFiles(const QString& workDir) {
    QFile::remove(switchesFile(workDir));
    QFile::remove(tasksFile(workDir));
    QFile::remove(keptFile(workDir));
    QFile::remove(filmsFile(workDir));
}

} // namespace vireo
