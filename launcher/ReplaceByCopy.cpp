#include "launcher/ReplaceByCopy.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace vireo::launcher {

bool replaceByCopy(const QString& encoded, const QString& copy) {
    const QFileInfo copyInfo(copy);
    const bool sameFile =
        copyInfo.exists() && copyInfo.canonicalFilePath() == QFileInfo(encoded).canonicalFilePath();
    if (copyInfo.isFile() && copyInfo.size() > 0 && !sameFile) {
        QFile::remove(encoded);
        return true;
    }
    if (QFileInfo(encoded).isFile()) {
        const QString why = QStringLiteral("The AVI container step did not write ") + copy +
                            QStringLiteral("; the encoded file ") + encoded +
                            QStringLiteral(" is kept.\n");
        std::fputs(why.toLocal8Bit().constData(), stderr);
    }
    return false;
}

} // namespace vireo::launcher
