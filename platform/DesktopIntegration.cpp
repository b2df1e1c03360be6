#include "platform/DesktopIntegration.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vireo {

namespace {

const QLatin1String kSettingsType("application/x-vireo-settings");
const QLatin1String kTaskListType("application/x-vireo-task-list");
const QLatin1String kTivoType("video/x-tivo");

// Desktop entry values are one line; a line break would start a new key.
QString oneLine(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text;
}

// A quoted Exec argument escapes ", `, $ and \ with a backslash; the desktop file then escapes
// every backslash once more as a string value, and a literal % is written %%.
QString execArgument(const QString& path) {
    QString quoted;
    for (const QChar c : oneLine(path)) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray mimePackage() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"application/x-vireo-settings\">\n"
           "    <comment>Vireo settings</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"*.vrx\"/>\n"
           "  </mime-type>\n"
           "  <mime-type type=\"application/x-vireo-task-list\">\n"
           "    <comment>Vireo task list</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"*.vireo\"/>\n"
           "  </mime-type>\n"
           // No shared type knows TiVo recordings; they are MPEG program streams inside.
           "  <mime-type type=\"video/x-tivo\">\n"
           "    <comment>TiVo video</comment>\n"
           "    <sub-class-of type=\"video/mpeg\"/>\n"
           "    <glob pattern=\"*.ty\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QByteArray programDesktopEntry(const QString& execLine) {
    return QByteArray("[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Vireo\n"
                      "GenericName=Video converter\n"
                      "GenericName[fr]=Convertisseur vid\xc3\xa9o\n"
                      "Comment=Convert videos for handheld players\n"
                      "Comment[fr]=Convertir des vid\xc3\xa9os pour les baladeurs\n"
                      "Exec=") +
           execLine.toUtf8() +
           QByteArray("\n"
                      "Icon=vireo\n"
                      "Terminal=false\n"
                      "Categories=AudioVideo;Video;AudioVideoEditing;\n"
                      "Keywords=video;convert;encode;handheld;AVI;\n"
                      "MimeType=") +
           QByteArray(kSettingsType.data()) + ';' + QByteArray(kTaskListType.data()) + ";\n";
}

namespace {

// Writes the file unless it already holds the content; `changed` tells whether it wrote.
DesktopResult write(const QString& dataHome, const QString& relative, const QByteArray& content,
                    bool* changed = nullptr) {
    const QString path = QDir(dataHome).filePath(relative);
    if (fileHolds(path, content))
        return {};
    if (changed)
        *changed = true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFileAtomically(path, content))
        return {false, QStringLiteral("Cannot write %1.").arg(path)};
    return {};
}

// The caches are a convenience of the desktop: a missing tool is no failure.
void runIfInstalled(const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return;
    QProcess process;
    process.start(program, arguments);
    if (process.waitForStarted())
        process.waitForFinished(30000);
}

void refreshMimeDatabase(const QString& dataHome) {
    runIfInstalled(QStringLiteral("update-mime-database"), {QDir(dataHome).filePath("mime")});
}

void refreshDesktopDatabase(const QString& dataHome) {
    runIfInstalled(QStringLiteral("update-desktop-database"),
                   {QDir(dataHome).filePath("applications")});
}

QStringList entriesOf(const QDir& dir) {
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

QString xdgDataHome() {
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (!set.isEmpty())
        return set;
    return QDir::home().filePath(QStringLiteral(".local/share"));
}

QStringList encodeActionMimeTypes() {
    return {"video/x-msvideo", "video/mpeg", "video/x-ogm+ogg", "video/quicktime", kTivoType};
}

QString desktopExecLine(const QString& programPath) {
    return execArgument(programPath) + QLatin1String(" %f");
}

DesktopResult registerFileClasses(const QString& dataHome, const QString& programPath,
                                  const QByteArray& iconSvg) {
    // Called at every start: what is already in place is neither rewritten nor re-indexed.
    bool mimeChanged = false;
    bool entryChanged = false;
    DesktopResult result = write(dataHome, kMimePackageFile, mimePackage(), &mimeChanged);
    if (!result.ok)
        return result;
    result = write(dataHome, kIconFile, iconSvg);
    if (!result.ok)
        return result;
    result = write(dataHome, kVireoDesktopFile, programDesktopEntry(desktopExecLine(programPath)),
                   &entryChanged);
    if (!result.ok)
        return result;
    if (mimeChanged)
        refreshMimeDatabase(dataHome);
    if (entryChanged)
        refreshDesktopDatabase(dataHome);
    return {};
}

DesktopResult addEncodeAction(const QString& dataHome, const QString& programPath,
                              const QString& entryName) {
    // Not shown among the programs of the menu, only in a video file's "Open with" list.
    const QString entry = QLatin1String("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=") +
                          oneLine(entryName) +
                          QLatin1String("\n"
                                        "Exec=") +
                          desktopExecLine(programPath) +
                          QLatin1String("\n"
                                        "Icon=vireo\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "MimeType=") +
                          encodeActionMimeTypes().join(u';') + QLatin1String(";\n");
    const DesktopResult result = write(dataHome, kEncodeActionFile, entry.toUtf8());
    if (result.ok)
        refreshDesktopDatabase(dataHome);
    return result;
}

DesktopResult removeDesktopIntegration(const QString& dataHome) {
    const QDir data(dataHome);
    bool removedEntry = false;
    bool removedPackage = false;
    bool removedIcon = false;
    for (const QLatin1String relative :
         {kEncodeActionFile, kVireoDesktopFile, kMimePackageFile, kIconFile}) {
        const QString path = data.filePath(relative);
        if (!QFileInfo::exists(path))
            continue;
        if (!QFile::remove(path))
            return {false, QStringLiteral("Cannot remove %1.").arg(path)};
        (relative == kMimePackageFile ? removedPackage
         : relative == kIconFile      ? removedIcon
                                      : removedEntry) = true;
    }
    // The icon's folders, from apps/ up to icons/, as far as the icon alone filled them.
    if (removedIcon) {
        QString folder = QFileInfo(data.filePath(kIconFile)).absolutePath();
        while (folder != data.absolutePath() && entriesOf(QDir(folder)).isEmpty() &&
               QDir().rmdir(folder))
            folder = QFileInfo(folder).absolutePath();
    }

    // The user's MIME database is built from its packages alone: once ours is gone and no other
    // is left, every file in it was built from ours.
    if (removedPackage) {
        QDir mime(data.filePath("mime"));
        if (entriesOf(QDir(mime.filePath("packages"))).isEmpty()) {
            mime.removeRecursively();
        } else {
            refreshMimeDatabase(dataHome);
            // The rebuild empties the folder of a media type no package declares any more,
            // such as video/ for ".ty", but leaves the folder.
            for (const QString& type : mime.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                mime.rmdir(type);
        }
    }
    if (removedEntry) {
        QDir applications(data.filePath("applications"));
        QStringList left = entriesOf(applications);
        left.removeAll(QStringLiteral("mimeinfo.cache"));
        if (left.isEmpty())
            applications.removeRecursively();
        else
            refreshDesktopDatabase(dataHome);
    }
    return {};
}

} // namespace vireo
