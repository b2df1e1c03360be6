/*
 * Lists the whole folder and compares each name itself, since a case-sensitive file system can
 * hold several spellings of one name side by side.
 */
#include "platform/FolderEntries.h"

#include <QDir>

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

} // namespace vireo
