#include "task/ChapterFile.h"

#include "platform/AtomicFile.h"
#include "vocabulary/FieldHelpers.h"

namespace vireo {

QString chapterFilePath(const QString& outputPath) {
    if (hasExtension(outputPath, QLatin1String(".avi")) ||
        hasExtension(outputPath, QLatin1String(".ogm")))
        return withExtension(outputPath, QStringLiteral(".chap"));
    return outputPath;
}

bool writeChapterFile(const QString& outputPath, const QStringList& chapterLines) {
    // An output named without ".avi" or ".ogm" would be its own chapter file.
    const QString path = chapterFilePath(outputPath);
    return path != outputPath && writeLinesAtomically(path, chapterLines);
}

} // namespace vireo
