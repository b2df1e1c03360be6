/*
 * Finds the files of a DVD title copied to disk and closes gaps in the numbering of its parts. The
 * functions pass around a title base, the path before "_1.vob", and an empty string means that no
 * such file exists.
 */
#include "media/DvdTitleFiles.h"

#include "vocabulary/FieldHelpers.h"
#include "vocabulary/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vireo {

namespace {

const QLatin1String kFirstPartEnd("_1.vob");

QString partPath(const QString& titleBase, int k) {
    return existingFileIgnoringCase(titleBase + u'_' + QString::number(k) + QStringLiteral(".vob"));
}

} // namespace

QString existingFileIgnoringCase(const QString& path) {
    const QString found = existingPathIgnoringCase(path);
    // A folder of that name does not count.
    return QFileInfo(found).isFile() ? found : QString();
}

QString firstPartBase(const QString& partPath) {
    return partPath.endsWith(kFirstPartEnd, Qt::CaseInsensitive)
               ? partPath.chopped(kFirstPartEnd.size())
               : partPath;
}

QString titleIfoPath(const QString& partPath) {
    return partPath.endsWith(kFirstPartEnd, Qt::CaseInsensitive)
               ? firstPartBase(partPath) + QStringLiteral("_0.ifo")
               : partPath;
}

QString dvdTitleBase(const QString& partPath) {
    QString base = firstPartBase(partPath);
    const QString folder = ReductionChemin(partPath);
    // Later matches overwrite earlier ones, from "vts_00" to "vts_36".
    for (int n = 0; n <= 36; ++n) {
        const QString candidate =
            QDir(folder).filePath(QStringLiteral("vts_%1").arg(n, 2, 10, QLatin1Char('0')));
        if (!titleInfoFile(candidate).isEmpty())
            base = candidate;
    }
    // The candidate is in lower case; with "VTS_03_1.VOB" on disk the base becomes "VTS_03" again.
    const QString firstPart = existingFileIgnoringCase(base + kFirstPartEnd);
    if (!firstPart.isEmpty())
        base = firstPart.chopped(kFirstPartEnd.size());
    return base;
}

QString titleInfoFile(const QString& titleBase) {
    return existingFileIgnoringCase(titleBase + QStringLiteral("_INFO.txt"));
}

int closePartGaps(const QString& titleBase) {
    // Part 1 is counted without looking for it.
    int count = 1;
    int i = 2;
    while (!partPath(titleBase, i).isEmpty()) {
        ++count;
        ++i;
    }
    // i is the first free number and never passes j. Parts 1, 2, 4, 6: i starts at 3, 4 becomes 3,
    // 6 becomes 4, and the count is 4.
    for (int j = i; j <= 20; ++j) {
        const QString part = partPath(titleBase, j);
        if (part.isEmpty())
            continue;
        ++count;
        // The moved part keeps the case of its extension.
        QFile::rename(part, titleBase + u'_' + QString::number(i) + part.right(4));
        ++i;
    }
    return count;
}

} // namespace vireo
