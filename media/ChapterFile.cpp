#include "media/ChapterFile.h"

#include "platform/AtomicFile.h"

namespace vireo {

QString chapterFilePath(const QString& outputPath) {
    QString path = outputPath;
    path.replace(QLatin1String(".avi"), QLatin1String(".chap"), Qt::CaseInsensitive);
    path.replace(QLatin1String(".ogm"), QLatin1String(".chap"), Qt::CaseInsensitive);
    return path;
}

QString chapterLine(const QString& startSeconds, const QString& title) {
    return QStringLiteral("VirtualDub.video.AddChapter(") + startSeconds +
           QStringLiteral("000,1,\"") + title + QStringLiteral("\");");
}

bool writeChapterFile(const QString& outputPath, const QStringList& chapterLines) {
    // An output named without ".avi" or ".ogm" would be its own chapter file.
    const QString path = chapterFilePath(outputPath);
    return path != outputPath && writeLinesAtomically(path, chapterLines);
}

} // namespace vireo
