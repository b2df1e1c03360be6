#pragma once
// Whether the encoding engine can do Vireo's work: ffmpeg with the MPEG-4 and XviD encoders,
// LAME for MP3 and libass for subtitles.

#include <QString>
#include <QStringList>

namespace vireo {

// What is missing, one name each; empty when everything is there.
QStringList missingEngineParts();
// The one English message of the start-up check.
QString engineMessage(const QStringList& missing);

} // namespace vireo
