// Writes the desktop entry and the shared-mime-info package that an installation puts in the
// system's data folder. They come from the code that writes the user's own copies at every start,
// so that the installed files and the user's never disagree.
//
// Usage: vireo-desktop-files FOLDER   (writes FOLDER/vireo.desktop and FOLDER/vireo.xml)

#include "platform/DesktopIntegration.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(content) == content.size())
        return true;
    std::fprintf(stderr, "Cannot write %s.\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vireo-desktop-files FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "Cannot make %s.\n", argv[1]);
        return 1;
    }
    // Installed, the program is found on the PATH.
    const bool written = writeFile(folder.filePath("vireo.desktop"),
                                   vireo::programDesktopEntry(QStringLiteral("vireo %f"))) &&
                         writeFile(folder.filePath("vireo.xml"), vireo::mimePackage());
    return written ? 0 : 1;
}
