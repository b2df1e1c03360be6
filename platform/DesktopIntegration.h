#pragma once
// Vireo's place in the user's desktop, under $XDG_DATA_HOME: the file classes of its settings
// (".vrx") and task-list (".vireo") files, and the "Encode with Vireo" entry that file managers
// offer on video files. Uninstalling removes exactly what these functions wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vireo {

struct DesktopResult {
    bool ok = true;
    QString error; // names the file that could not be written or removed
};

// $XDG_DATA_HOME, else ~/.local/share.
QString xdgDataHome();

// The files written, relative to the data folder.
inline constexpr QLatin1String kVireoDesktopFile("applications/vireo.desktop");
inline constexpr QLatin1String kEncodeActionFile("applications/vireo-encode.desktop");
inline constexpr QLatin1String kMimePackageFile("mime/packages/vireo.xml");
inline constexpr QLatin1String kIconFile("icons/hicolor/scalable/apps/vireo.svg");

// The types of the video files that get the encoding entry: those of ".avi", ".mpg", ".divx",
// ".mpeg", ".ogm", ".qt", ".mov" and ".ty" (the last one declared by Vireo's own package).
QStringList encodeActionMimeTypes();

// The shared-mime-info package for ".vrx", ".vireo" and ".ty", the desktop entry that opens
// settings and task-list files with the program, and the program's icon (an SVG drawing).
// Written at every start; files that already hold the same content are left alone, and the
// desktop's databases are rebuilt only when a file changed.
DesktopResult registerFileClasses(const QString& dataHome, const QString& programPath,
                                  const QByteArray& iconSvg);

// The entry, named in the interface's language, that encodes a video file with the program.
DesktopResult addEncodeAction(const QString& dataHome, const QString& programPath,
                              const QString& entryName);

// Removes the four files and refreshes the databases built from them; a missing file is no
// error. Folders that only Vireo's files and the databases built from them filled are removed.
DesktopResult removeDesktopIntegration(const QString& dataHome);

// The shared-mime-info package: the types of ".vrx", ".vireo" and ".ty". The user's desktop gets
// it at every start; an installation puts the same package in the system's data folder.
QByteArray mimePackage();

// The desktop entry that opens settings and task-list files with the program, for an Exec line
// such as desktopExecLine() gives (or "vireo %f" for a program found on the PATH).
QByteArray programDesktopEntry(const QString& execLine);

// The program path as a desktop entry's Exec line holds it, followed by the file argument.
QString desktopExecLine(const QString& programPath);

} // namespace vireo
