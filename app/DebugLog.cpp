#include "app/DebugLog.h"

#include "platform/AtomicFile.h"

namespace vireo {

void DebugLog::deb(const QString& line) {
    m_lines << line;
    if (!m_folder.isEmpty())
        writeLinesAtomically(m_folder + QStringLiteral("Debug.txt"), m_lines);
}

} // namespace vireo
