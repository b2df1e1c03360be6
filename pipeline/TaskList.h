#pragma once
// The queue of conversions: task records and the display lines shown for them, in one order.

#include "pipeline/TaskRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vireo {

// The line shown when a task is added: the file names of source and output.
QString displayLineOnAdd(const TaskRecord& record);
// The line shown when the list is rebuilt from records: fields 1 and 2 as stored.
QString displayLineFromRecord(const TaskRecord& record);

struct ListLoadResult {
    QList<TaskRecord> records;
    QList<int> rejectedLines; // 1-based numbers of lines that are not task records
    bool opened = true;       // false when the file could not be read
};

// Reads task records from list-file text (CR LF or LF line ends); blank lines are skipped and
// lines that are not task records are left out and reported.
ListLoadResult parseListText(const QString& text);
ListLoadResult readListFile(const QString& path);
// Writes the records one a line, CR LF ended, through a temporary file renamed into place.
bool writeListFile(const QString& path, const QList<TaskRecord>& records);

// Writes field 6 of every record: the run's percentage when each task ends, by duration.
void numberTasks(QList<TaskRecord>& records);

class TaskList {
  public:
    const QList<TaskRecord>& records() const { return m_records; }
    const QStringList& displayLines() const { return m_display; }
    int size() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }

    void add(const TaskRecord& record);
    // Removes the task at a display line; gives the line to select afterwards, -1 for none.
    int removeLine(int index);
    void reset();
    // Open list, load list file, resume: the records replace the list, display rebuilt from them.
    void replace(const QList<TaskRecord>& records);
    void number() { numberTasks(m_records); }
    // The task that is starting; the display line stays during a preview.
    TaskRecord takeFirst(bool preview);

  private:
    void rebuildDisplay();

    QList<TaskRecord> m_records;
    QStringList m_display;
};

} // namespace vireo
