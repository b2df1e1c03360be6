/*
 * Finds folder entries by name without regard to case; the path lookup scans the folder only when
 * the exact path does not exist.
 */
#include "vocabulary/FolderEntries.h"

#include <QDir>
#include <QFileInfo>

namespace vireo {

QStringList entriesNamed(const QString& folder, const QString& name) {
    QStringList found;
    const QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot);
    for (const QString& entry : all)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << entry;
    return found;
}

QString existingPathIgnoringCase(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QStringList twins = entriesNamed(info.path(), info.fileName());
    // A bare "clip.avi" may come back as "./CLIP.AVI"; the first of several twins wins.
    return twins.isEmpty() ? path : info.path() + u'/' + twins.first();
}

} // namespace vireo
