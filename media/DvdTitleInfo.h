#pragma once
// The title information file some DVD copying tools write beside the parts:
//   line 5  "Name: <title name>"
//   line 7  "Frames: <number of frames>"
//   a line  "Chap#=Second", then lines "<chapter name>=<start in whole seconds>"
// Other lines are the tool's own.

#include <QString>
#include <QStringList>

namespace vireo {

struct DvdTitleInfo {
    QStringList lines; // as read, without line ends
    QString name() const;
    QString frames() const;
    // The chapter file lines of every chapter section.
    QStringList chapterLines() const;
};

// Empty lines when the file cannot be read.
DvdTitleInfo readDvdTitleInfo(const QString& path);

} // namespace vireo
