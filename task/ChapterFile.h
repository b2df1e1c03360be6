#pragma once
// The chapter file kept beside an output: one line per chapter,
//   VirtualDub.video.AddChapter(<start in ms>,1,"<title>");
// ended by CR LF (media/ChapterLine.h). Nothing in Vireo reads it back.

#include <QString>
#include <QStringList>

namespace vireo {

// The output path with the ".avi" or ".ogm" (any case) of its file name replaced by ".chap";
// the output path itself when its name has neither.
QString chapterFilePath(const QString& outputPath);

// Replaces the chapter file of the output with these lines; false when it cannot be written or
// when its name would be the output's own.
bool writeChapterFile(const QString& outputPath, const QStringList& chapterLines);

} // namespace vireo
