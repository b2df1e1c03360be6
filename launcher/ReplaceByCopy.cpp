#include "launcher/ReplaceByCopy.h"

#include "vocabulary/FieldHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace vireo::launcher {

bool replaceByCopy(const QString& encoded, const QString& copy) {
    const QFileInfo copyInfo(copy), encodedInfo(encoded);
    const bool sameFile = copyInfo.exists() && isSameFile(copy, encoded);
    // The copy holds the same streams: one much smaller was cut short (a full disk, say).
    const bool whole = copyInfo.size() >= encodedInfo.size() - encodedInfo.size() / 10;
    if (copyInfo.isFile() && copyInfo.size() > 0 && whole && !sameFile) {
        QFile::remove(encoded);
        return true;
    }
    // A copy cut short (a full disk) is no film, and would pass for the task's file.
    if (copyInfo.isFile() && !sameFile)
        QFile::remove(copy);
    if (QFileInfo(encoded).isFile()) {
        const QString why = QStringLiteral("The AVI container step did not write ") + copy +
                            QStringLiteral("; the encoded file ") + encoded +
                            QStringLiteral(" is kept.\n");
        std::fputs(why.toLocal8Bit().constData(), stderr);
    }
    return false;
}

} // namespace vireo::launcher
