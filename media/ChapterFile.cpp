/*
 * Derives the chapter file's path from the output's, formats chapter lines and writes them beside
 * the output.
 */
#include "media/ChapterFile.h"

#include "pipeline/FieldHelpers.h"
#include "platform/AtomicFile.h"

namespace vireo {

QString chapterFilePath(const QString& outputPath) {
    if (hasExtension(outputPath, QLatin1String(".avi")) ||
        hasExtension(outputPath, QLatin1String(".ogm")))
        return withExtension(outputPath, QStringLiteral(".chap"));
    return outputPath;
}

// The start is joined as text: "75" and "Intro" give VirtualDub.video.AddChapter(75000,1,"Intro");
QString chapterLine(const QString& startSeconds, const QString& title) {
    return QStringLiteral("VirtualDub.video.AddChapter(") + startSeconds +
           QStringLiteral("000,1,\"") + title + QStringLiteral("\");");
}

bool writeChapterFile(const QString& outputPath, const QStringList& chapterLines) {
    // An output named without ".avi" or ".ogm" would be its own chapter file.
    const QString path = chapterFilePath(outputPath);
    // Equal paths mean this output has no chapter file; the test comes first, so nothing is
    // written over the output.
    return path != outputPath && writeLinesAtomically(path, chapterLines);
}

} // namespace vireo
