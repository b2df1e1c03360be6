#pragma once
// One queued conversion as one line of text: source, output, encoding values, output size,
// brightness and, once the list is numbered, the run's percentage when the task ends.
//
//   plain:  source,output,v1-v2-...-v15,WxH,brightness[,end]
//   DVD:    files;stream;titlebase,output,v1-...-v10,WxH,brightness[,end]
//
// Fields are read with ExtraitMot, so a value that means "none" is stored as a single space.

#include <QString>

namespace vireo {

class TaskRecord {
  public:
    // Stored texts, escapes included.
    QString source;     // field 1; a DVD title holds ";"
    QString output;     // field 2
    QString values;     // field 3, sub-fields split by "-"
    QString size;       // field 4, "320x240"
    QString brightness; // field 5
    QString endPercent; // field 6, empty until the list is numbered

    static TaskRecord parse(const QString& line);
    QString toLine() const;
    // Fields 1 to 5 joined, as numbering rewrites them.
    QString firstFiveFields() const;

    // A line of a list file is a task record when its fields and sub-fields are all present.
    static bool isTaskRecord(const QString& line);

    bool isDvd() const;
    QString value(int subField) const; // sub-field n of field 3

    // Field 3 by name; the sub-field depends on the kind of record.
    QString videoQuality() const { return value(1); }
    QString sampleRate() const { return value(2); }
    QString audioBitrate() const { return value(3); }
    QString subtitleOption() const { return value(4); } // escaped
    QString channels() const { return value(5); }
    QString duration() const { return value(6); }
    QString frameRate() const { return isDvd() ? QString() : value(7); }
    QString fourCC() const { return isDvd() ? QString() : value(8); }
    QString audioStream() const; // plain sub-field 9; DVD stream of field 1
    QString volume() const { return value(isDvd() ? 7 : 10); }
    QString colour() const { return value(isDvd() ? 8 : 11); }
    QString crop() const { return value(isDvd() ? 9 : 12); } // escaped
    QString cutStart() const { return isDvd() ? QString() : value(13); }
    QString cutLength() const { return isDvd() ? QString() : value(14); }
    QString contrast() const { return value(isDvd() ? 10 : 15); }

    // DVD title parts of field 1.
    int vobCount() const;
    QString titleBase() const; // escaped

    // The real paths, escapes undone.
    QString sourcePath() const; // plain records only
    QString outputPath() const;
};

// What a plain or DVD record is built from when a task is added; texts are the raw values.
struct TaskValues {
    QString videoQuality = "12";
    QString sampleRate = "22050";
    QString audioBitrate = "24";
    QString subtitleOption = " ";
    QString channels = "Mono";
    qint64 durationSeconds = 1000;
    QString frameRate = "25.000";
    QString fourCC = " ";
    QString audioStream = "0";
    QString volume = "0";
    QString colour = "36";
    QString crop = " "; // "W:H:X:Y" or " "
    QString cutStart = " ";
    QString cutLength = " ";
    QString contrast = "0";
    QString size = "320x240";
    QString brightness = "6";
};

struct DvdTitle {
    int vobCount = 1;
    QString audioStream = "0";
    QString titleBase; // path of the first title file without "_1.vob"
};

TaskRecord makePlainRecord(const QString& sourcePath, const QString& outputPath,
                           const TaskValues& values);
TaskRecord makeDvdRecord(const DvdTitle& title, const QString& outputPath,
                         const TaskValues& values);

// A value that must not be empty in a record: the empty text becomes " ".
QString orSpace(const QString& value);

} // namespace vireo
