/*
 * Decides which folder the tools run from and fills or empties it. The choice lives in one stored
 * setting: TmpRep() reads it and replaces an unsuitable value, while recoverWorkingDirectory() and
 * changeWorkingDirectory() write a new one and then extract the embedded files there. Folders are
 * brought to a form with a final slash before they are compared, since the comparison is on plain
 * text. effacerFichiers() empties the folder being left, working from fixed lists of names.
 */
#include "platform/WorkingDirectory.h"

#include "vocabulary/FolderEntries.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace vireo {

namespace {

const QString kSettings = QLatin1String(tools::kSettingsKey);
const QString kTempRep = QLatin1String(tools::kWorkDirValue);

// "/home/me/Videos" becomes "/home/me/Videos/". An empty text would become "/", which is why
// TmpRep() tests for an empty value first.
QString withSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A shared temporary folder is no place for the tools: any user could replace them.
bool isSharedTemp(const QString& folder) {
    // The whole path is compared, so "/tmp/" matches but "/tmp/mine" does not; a folder of that
    // kind is left to othersCanChange().
    for (const char* shared : {"c:\\temp", "c:\\temp\\", "/tmp", "/tmp/"})
        if (folder.compare(QLatin1String(shared), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A folder that another user owns or may write to is no place for the tools either: that user
// could replace a tool or the script between its writing and its running. A folder that does
// not exist yet is made by this user.
bool othersCanChange(const QString& folder) {
    // stat() follows a symbolic link, so the owner and mode judged are those of the folder it
    // leads to.
    struct stat s {};
    if (::stat(QFile::encodeName(folder).constData(), &s) != 0)
        return false;
    // Group access counts as well: a folder of this user with mode 0775 is refused, one with 0755
    // is accepted.
    return s.st_uid != ::geteuid() || (s.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// mkpath() leaves the mode of an existing folder alone, so the mode is set on every call and not
// just after a creation.
void makePrivateFolder(const QString& folder) {
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Removed with the start-up set: what the tools and scripts leave behind, and a few names this
// build never writes. "mplayer/config" goes before its folder.
const char kFilesBeforePlayerFolder[] =
    "Log.txt input.ini mplayer.exe mplayer.ini changelog.txt PDA_droite.bmp PDA_droite_over.bmp "
    "PDA_gauche.bmp PDA_gauche_over.bmp PDA_normal.bmp PDA_normal_over.bmp Smartphone.bmp "
    "Smartphone_over.bmp PMP.bmp PMP_over.bmp MJB.bmp MJB_over.bmp H340.bmp H340_over.bmp "
    "Archos.bmp Archos_over.bmp Palm.bmp Palm_over.bmp Screen.bmp Screen_over.bmp VGA.bmp "
    "VGA_over.bmp Ecran.bmp EcranPDA.jpg JBMM20.bmp JBMM20_over.bmp AV300.bmp AV300_over.bmp "
    "AV400.bmp AV400_over.bmp Gmini400.bmp Gmini400_over.bmp test.avi xvid-twopass.stats "
    "mplayer/config pthreadGC2.dll";
const char kPlayerFolder[] = "mplayer";
const char kFilesAfterPlayerFolder[] =
    "vstrip.exe LauMin.exe mencoder.exe mencodersh.exe cat.exe divx2pass.log 1.txt 2.txt "
    "temp.bat EncodePPC.bat temp.txt temp.sh preview.avi avifix.exe libdivxencore.so cz.ini "
    "de.ini en.ini es.ini fr.ini ko.ini du.ini it.ini pt.ini pt_br.ini ru.ini th.ini tr.ini "
    "vireo-pass-pictures.nut vireo-pass-pictures.txt";

// The path is split so that the search runs in the folder that really holds the file:
// "mplayer/config" is looked up as "config" inside "mplayer".
void removeNamed(const QString& folder, const QString& relativePath) {
    const QFileInfo path(QDir(folder).filePath(relativePath));
    const QString parent = path.absolutePath();
    for (const QString& entry : entriesNamed(parent, path.fileName()))
        QFile::remove(QDir(parent).filePath(entry));
}

} // namespace

QString privateTempFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // The XDG rules say to ignore a relative path here; taken as it is, it would make the result
    // depend on the current directory.
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return withSlash(cache) + QStringLiteral("Vireo/");
}

// A stored folder that others can change is replaced as well. A stored folder that passes keeps
// its text in the store; the final slash is added to the returned path alone.
QString TmpRep(ValueStore& store) {
    QString folder = store.readString(kSettings, kTempRep).value_or(QString());
    if (folder.isEmpty() || isSharedTemp(folder) || othersCanChange(folder)) {
        folder = privateTempFolder();
        store.writeString(kSettings, kTempRep, folder);
    }
    folder = withSlash(folder);
    // Only the private folder is created and narrowed here; a folder the user chose keeps its
    // mode.
    if (folder == privateTempFolder())
        makePrivateFolder(folder);
    return folder;
}

bool makeWorkingDirectory(const QString& folder) {
    return QDir().mkpath(folder);
}

// Picking "/home/me" gives "/home/me/Temp/". The setting is written before the extraction, so it
// names the new folder whatever the extraction reports.
WorkingDirectoryChange recoverWorkingDirectory(ValueStore& store, const QString& picked,
                                               const EmbeddedFiles& source) {
    WorkingDirectoryChange change;
    change.tempRep = withSlash(picked) + QStringLiteral("Temp/");
    store.writeString(kSettings, kTempRep, change.tempRep);
    makeWorkingDirectory(change.tempRep);
    change.extraction = extraireFichiers(change.tempRep, source);
    return change;
}

WorkingDirectoryChange changeWorkingDirectory(ValueStore& store, const QString& current,
                                              const QString& picked, const EmbeddedFiles& source) {
    WorkingDirectoryChange change;
    const QString folder = withSlash(picked);
    // "/a/b" and "/a/b/" count as the same folder. Without this return the working set would be
    // erased and extracted again in place.
    if (folder == withSlash(current))
        return change;
    // Refused as the start-up refuses a stored one: the tools would run from there.
    if (isSharedTemp(picked) || isSharedTemp(folder) || othersCanChange(folder)) {
        // tempRep stays empty on a refusal, which tells the caller that the old folder is still in
        // use.
        change.extraction = {false, QStringLiteral("Vireo cannot work in ") + folder +
                                        QStringLiteral(": other users can change files there. "
                                                       "Choose a folder of your own.")};
        return change;
    }
    // From here on the move goes ahead: the old set is erased before the new one is extracted, and
    // tempRep is set whatever comes out, so success has to be read from the extraction result.
    store.writeString(kSettings, kTempRep, folder);
    effacerFichiers(current);
    change.tempRep = folder;
    change.extraction = extraireFichiers(folder, source);
    return change;
}

void effacerFichiers(const QString& folder) {
    // The lists are split at single spaces, so a name in them cannot contain a space, and a
    // literal continued on the next line must end with one.
    for (const QString& name : QString::fromLatin1(kFilesBeforePlayerFolder).split(u' '))
        removeNamed(folder, name);
    // rmdir() removes an empty folder only, so a player folder that holds anything else stays.
    for (const QString& entry : entriesNamed(folder, QLatin1String(kPlayerFolder)))
        QDir(folder).rmdir(entry);
    for (const QString& name : QString::fromLatin1(kFilesAfterPlayerFolder).split(u' '))
        removeNamed(folder, name);
}

void NettoyerJPG(const QString& folder) {
    const QDir dir(folder);
    // "00000012.jpg" matches and "00001000.jpg" does not. QDir matches name filters without case
    // by default, so "00000012.JPG" goes too.
    for (const QString& frame : dir.entryList({QStringLiteral("00000*.jpg")}, QDir::Files))
        QFile::remove(dir.filePath(frame));
}

} // namespace vireo
