/*
 * Builds a chapter line by joining text, so "90" becomes 90000 without arithmetic.
 */
#include "media/ChapterLine.h"

namespace vireo {

QString chapterLine(const QString& startSeconds, const QString& title) {
    return QStringLiteral("VirtualDub.video.AddChapter(") + startSeconds +
           QStringLiteral("000,1,\"") + title + QStringLiteral("\");");
}

} // namespace vireo
