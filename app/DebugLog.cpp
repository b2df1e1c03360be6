#include "app/DebugLog.h"

#include <QFile>

namespace vireo {

void DebugLog::deb(const QString& line) {
    m_lines << line;
    if (m_folder.isEmpty())
        return;
    // The file holds every line of this run: the first replaces the last run's file, the others
    // are appended, so that a line costs the same however long the log has grown.
    QFile file(m_folder + QStringLiteral("Debug.txt"));
    const QIODevice::OpenMode mode =
        m_lines.size() == 1 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    if (file.open(mode))
        file.write((line + QStringLiteral("\r\n")).toLocal8Bit());
}

} // namespace vireo
