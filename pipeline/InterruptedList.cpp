/*
 * Finds, counts and drops the task list file left in a working directory.
 */
#include "pipeline/InterruptedList.h"
#include "pipeline/RunMemory.h"

#include "pipeline/TaskList.h"
#include "vocabulary/ToolContract.h"

#include <QFile>
#include <QFileInfo>

namespace vireo {

QString interruptedListPath(const QString& workDir) {
    return workDir + QLatin1String(tools::kListFileName);
}

// QFileInfo gives size 0 for a missing file, so that case needs no test of its own.
bool hasInterruptedList(const QString& workDir) {
    // An empty file has nothing left to lose.
    return QFileInfo(interruptedListPath(workDir)).size() > 0;
}

int interruptedTaskCount(const QString& workDir) {
    return int(readListFile(interruptedListPath(workDir)).records.size());
}

std::optional<QString> discardInterruptedList(const QString& workDir) {
    QFile list(interruptedListPath(workDir));
    // Comes before the delete, so it happens even when the list cannot be removed.
    forgetRunFiles(workDir);
    if (!list.exists() || list.remove())
        return std::nullopt;
    return QStringLiteral("cannot delete %1: %2").arg(list.fileName(), list.errorString());
}

} // namespace vireo
