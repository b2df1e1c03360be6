/*
 * Holds the queue of conversions, turns it into list-file text and back, and works out at what
 * percentage of the run each task ends. Records and display lines sit in two lists matched only by
 * position, so a change to one has to be followed in the other. Adding appends to both, while
 * removal and replacement rebuild the display from the records.
 */
#include "pipeline/TaskList.h"

#include "platform/AtomicFile.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>

namespace vireo {

namespace {
const QString kArrow = QStringLiteral("  ---->  ");

// Text that is no number reads as 0 and a negative duration counts as 0, so the running sum never
// goes down.
qint64 durationOf(const TaskRecord& r) {
    return qMax<qint64>(0, r.duration().toLongLong());
}
} // namespace

QString displayLineOnAdd(const TaskRecord& record) {
    const QString source = record.isDvd()
                               ? unescapePath(record.titleBase()) + QStringLiteral("_1.vob")
                               : record.sourcePath();
    return fileNameOf(source) + kArrow + fileNameOf(record.outputPath());
}

QString displayLineFromRecord(const TaskRecord& record) {
    return record.source + kArrow + record.output;
}

ListLoadResult parseListText(const QString& text) {
    ListLoadResult result;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Blank lines count too, so a rejected line is reported under its number in the whole
        // text.
        if (TaskRecord::isTaskRecord(line))
            result.records << TaskRecord::parse(line);
        else
            result.rejectedLines << i + 1;
    }
    return result;
}

ListLoadResult readListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ListLoadResult failed;
        failed.opened = false;
        return failed;
    }
    return parseListText(QString::fromUtf8(file.readAll()));
}

bool writeListFile(const QString& path, const QList<TaskRecord>& records) {
    QStringList lines;
    for (const TaskRecord& r : records)
        lines << r.toLine();
    return writeLinesAtomically(path, lines);
}

void numberTasks(QList<TaskRecord>& records) {
    if (records.isEmpty())
        return;
    qint64 total = 0;
    for (const TaskRecord& r : records)
        total += durationOf(r);
    const qint64 count = records.size();
    qint64 done = 0;
    for (qint64 i = 0; i < count; ++i) {
        // Durations of 30, 30 and 60 give 25, 50 and 100; three tasks without a duration give 33,
        // 66 and 100.
        done += durationOf(records[i]);
        // A hand-made list may add up to nothing: every task then gets an equal share.
        const qint64 percent = i == count - 1 ? 100
                               : total > 0    ? done * 100 / total
                                              : (i + 1) * 100 / count;
        records[i].endPercent = QString::number(percent);
    }
}

void TaskList::add(const TaskRecord& record) {
    m_records << record;
    m_display << displayLineOnAdd(record);
}

int TaskList::removeLine(int index) {
    if (index < 0 || index >= m_records.size())
        return -1;
    m_records.removeAt(index);
    // The rebuild also changes how tasks that came through add() are shown, from bare file names
    // to the stored fields.
    rebuildDisplay();
    return index > 0 ? index - 1 : -1;
}

void TaskList::reset() {
    m_records.clear();
    m_display.clear();
}

void TaskList::replace(const QList<TaskRecord>& records) {
    m_records = records;
    rebuildDisplay();
}

TaskRecord TaskList::takeFirst(bool preview) {
    if (m_records.isEmpty())
        return {};
    const TaskRecord first = m_records.takeFirst();
    // After a preview the display has one line more than the records, so the two do not match by
    // index until it is rebuilt.
    if (!preview && !m_display.isEmpty())
        m_display.removeFirst();
    return first;
}

void TaskList::rebuildDisplay() {
    m_display.clear();
    for (const TaskRecord& r : m_records)
        m_display << displayLineFromRecord(r);
}

} // namespace vireo
