#pragma once
// What the DVD title analysis reads from the title lister's listing ("Temp.txt"). A line counts
// when it holds one of "Audio: ", "Duration: ", "Video: ", "Subtitle: " (tested in that order).

#include <QString>
#include <QStringList>

namespace vireo {

struct DvdTitleListing {
    // The stream chooser's lists. Audio words, split at ",": description, format, channels,
    // stream number. DTS streams are left out: the encoder cannot take them.
    QStringList audioLines;
    QStringList subtitleLines;

    qint64 durationSeconds = 0; // the sum of the duration lines
    bool hasDuration = false;

    bool hasVideo = false;
    QString videoComp, videoWidth, videoHeight;
    QString frameRate; // "23.976" for an NTSC title, else "25.000"; empty without a video line
};

// Reads the lines into listing. A duration whose hours, minutes or seconds are not whole numbers
// stops the reading with that message; what was read before stays.
QString readTitleListing(const QStringList& lines, DvdTitleListing& listing);

} // namespace vireo
