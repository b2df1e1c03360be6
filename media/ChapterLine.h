#pragma once
// One line of the chapter file kept beside an output:
//   VirtualDub.video.AddChapter(<start in ms>,1,"<title>");

#include <QString>

namespace vireo {

// startSeconds is the start in whole seconds as text; "000" after it makes milliseconds.
QString chapterLine(const QString& startSeconds, const QString& title);

} // namespace vireo
