#pragma once
// "Add to list" without widgets: the values of the next conversion become task records.

#include "pipeline/TaskList.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace vireo {

// What a source after the first brings to its own record when several are added at once; the
// first source's numbers are the next task's own.
struct SourceNumbers {
    QString size = "320x240"; // output width "x" height, as the device receives it
    qint64 vidsizeMs = 0;     // its duration
    QString frameRate = "25.000";
    QString fourCC = " ";
    QString videoQuality = "12"; // capped at its own bit rate
    double estimateMb = 0;
};

struct AddRequest {
    QString sourceField; // the main window's source and output fields
    QString outputField;
    QStringList sources; // every chosen source ...
    QStringList outputs; // ... and the output proposed at the same position
    bool dvdMode = false;
    DvdTitle dvd;
    TaskValues values;    // everything but duration, size and crop, which are worked out here
    qint64 vidsizeMs = 0; // source duration
    QString device;
    QString vidL = "320", vidH = "240", hauteur = "0";
    bool cropAvailable = false;
    std::array<int, 4> crop{};         // width, height, left, top of the kept area
    double estimateMb = 0;             // Taille_estimee
    QList<SourceNumbers> otherSources; // sources[1], sources[2] ... in order; none: shared values
    std::function<qint64(const QString& path)> freeSpaceMb;
};

struct AddOutcome {
    enum class Result { Added, EmptyField, NotEnoughSpace, NotStorable, Conflict };
    Result result = Result::Added;
    qint64 freeMb = 0;     // NotEnoughSpace: what there is ...
    qint64 neededMb = 0;   // ... and what is needed
    QString badPath;       // NotStorable: the path a record cannot hold
    QStringList conflicts; // Conflict: what the new tasks would destroy of the queued ones
    QString vidL;          // output size as stored (after the 16-pixel rounding)
    QString hauteur;
    int added = 0;
};

// The next task's records at the end of the list; none when one of them cannot join it (a
// field empty, too little room, a path a record cannot keep, or a file a queued task reads or
// writes).
AddOutcome addToList(TaskList& list, const AddRequest& request);

} // namespace vireo
