#include "platform/EmbeddedFiles.h"

#include "platform/AtomicFile.h"
#include "vocabulary/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QSaveFile>
#include <QStorageInfo>

namespace vireo {

namespace {

constexpr bool kReplace = true, kKeep = false;
constexpr bool kTool = true, kData = false;
// Only the tools are embedded so far; the pictures, the language files and the change history
// are skipped while the program does not carry them.
constexpr bool kRequired = true, kOptional = false;

// The Windows build also writes two libraries the encoder loads; the tools here need none.
const std::vector<EmbeddedFileRow> kStartupFiles = {
    {"cz", "cz.ini", kKeep, kData, kOptional},
    {"de", "de.ini", kKeep, kData, kOptional},
    {"en", "en.ini", kKeep, kData, kOptional},
    {"es", "es.ini", kKeep, kData, kOptional},
    {"fr", "fr.ini", kKeep, kData, kOptional},
    {"ko", "ko.ini", kKeep, kData, kOptional},
    {"du", "du.ini", kKeep, kData, kOptional},
    {"it", "it.ini", kKeep, kData, kOptional},
    {"pt", "pt.ini", kKeep, kData, kOptional},
    {"pt_br", "pt_br.ini", kKeep, kData, kOptional},
    {"ru", "ru.ini", kKeep, kData, kOptional},
    {"th", "th.ini", kKeep, kData, kOptional},
    {"tr", "tr.ini", kKeep, kData, kOptional},
    {"changelog", "Changelog.txt", kReplace, kData, kOptional},
    {"vstrip", "vstrip.exe", kReplace, kTool, kOptional},
    {"LauMin_exe", "LauMin.exe", kReplace, kTool, kRequired},
    {"mplayenc", "mencoder.exe", kReplace, kTool, kRequired},
    {"cat_exe", "cat.exe", kReplace, kTool, kRequired},
    {"mencodersh_exe", "mencodersh.exe", kReplace, kTool, kRequired},
    {"mplayenc", "mplayer.exe", kReplace, kTool, kRequired},
    {"PDA_normal", "PDA_normal.bmp", kReplace, kData, kOptional},
    {"PDA_normal_over", "PDA_normal_over.bmp", kReplace, kData, kOptional},
    {"VGA", "VGA.bmp", kReplace, kData, kOptional},
    {"VGA_over", "VGA_over.bmp", kReplace, kData, kOptional},
    {"Smartphone", "Smartphone.bmp", kReplace, kData, kOptional},
    {"Smartphone_over", "Smartphone_over.bmp", kReplace, kData, kOptional},
    {"MJB", "MJB.bmp", kReplace, kData, kOptional},
    {"MJB_over", "MJB_over.bmp", kReplace, kData, kOptional},
    {"H340", "H340.bmp", kReplace, kData, kOptional},
    {"H340_over", "H340_over.bmp", kReplace, kData, kOptional},
    {"Archos", "Archos.bmp", kReplace, kData, kOptional},
    {"Archos_over", "Archos_over.bmp", kReplace, kData, kOptional},
    {"Palm", "Palm.bmp", kReplace, kData, kOptional},
    {"Palm_over", "Palm_over.bmp", kReplace, kData, kOptional},
    {"Screen", "Screen.bmp", kReplace, kData, kOptional},
    {"Screen_over", "Screen_over.bmp", kReplace, kData, kOptional},
    {"PDA_gauche", "PDA_gauche.bmp", kReplace, kData, kOptional},
    {"PDA_droite", "PDA_droite.bmp", kReplace, kData, kOptional},
    {"PDA_gauche_over", "PDA_gauche_over.bmp", kReplace, kData, kOptional},
    {"PDA_droite_over", "PDA_droite_over.bmp", kReplace, kData, kOptional},
    {"Ecran", "Ecran.bmp", kReplace, kData, kOptional},
    {"EcranPDA", "EcranPDA.jpg", kReplace, kData, kOptional},
    {"JBMM20", "JBMM20.bmp", kReplace, kData, kOptional},
    {"JBMM20_over", "JBMM20_over.bmp", kReplace, kData, kOptional},
    {"AV300", "AV300.bmp", kReplace, kData, kOptional},
    {"AV300_over", "AV300_over.bmp", kReplace, kData, kOptional},
    {"AV400", "AV400.bmp", kReplace, kData, kOptional},
    {"AV400_over", "AV400_over.bmp", kReplace, kData, kOptional},
    {"Gmini400", "Gmini400.bmp", kReplace, kData, kOptional},
    {"Gmini400_over", "Gmini400_over.bmp", kReplace, kData, kOptional},
    {"PMP", "PMP.bmp", kReplace, kData, kOptional},
    {"PMP_over", "PMP_over.bmp", kReplace, kData, kOptional},
};

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes, bool executable, QString& error) {
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        // A full disk gives no reason of its own through the save file ("Unknown error").
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        const QString reason = disk.isValid() && disk.bytesAvailable() < bytes.size()
                                   ? QStringLiteral("no space left on the disk")
                                   : file.errorString();
        error = QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + reason;
        return false;
    }
    if (executable)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// A tool is written for its owner alone, with its run bit; another file readable and writable
// by its owner, runnable by nobody, the rest as the umask allows.
bool hasItsPermissions(const QFileInfo& file, bool executable) {
    constexpr QFile::Permissions kOwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner;
    constexpr QFile::Permissions kOthersAll = QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;
    constexpr QFile::Permissions kAnyRun = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QFile::Permissions permissions = file.permissions();
    if (!permissions.testFlags(kOwnerReadWrite))
        return false;
    return executable ? permissions.testFlag(QFile::ExeOwner) && !(permissions & kOthersAll)
                      : !(permissions & kAnyRun);
}

// Whether the folder holds the file already, written as it would be now: one entry of that name
// (in any case: the name exactly), a plain file with the same bytes and permissions. Reading it
// is cheaper than writing it anew and syncing it to the disk at every start.
bool alreadyWritten(const QDir& dir, const QStringList& entries, const QString& fileName,
                    const QByteArray& bytes, bool executable) {
    if (entries != QStringList{fileName})
        return false;
    const QFileInfo file(dir.filePath(fileName));
    if (!file.isFile() || file.isSymLink() || file.size() != bytes.size() ||
        !hasItsPermissions(file, executable))
        return false;
    return fileHolds(file.filePath(), bytes);
}

} // namespace

EmbeddedFiles embeddedResources() {
    return [](const QString& name) -> std::optional<QByteArray> {
        const QResource resource(QStringLiteral(":/embedded/") + name.toLower());
        if (!resource.isValid())
            return std::nullopt;
        if (resource.compressionAlgorithm() != QResource::NoCompression)
            return resource.uncompressedData();
        // Stored as they are: the bytes in the program itself, not a copy of them (3 MB at
        // every start).
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                       qsizetype(resource.size()));
    };
}

EmbeddedFiles filesInFolder(const QString& folder) {
    return [folder](const QString& name) -> std::optional<QByteArray> {
        const QStringList found = entriesNamed(folder, name);
        if (found.isEmpty())
            return std::nullopt;
        return readWhole(QDir(folder).filePath(found.first()));
    };
}

const std::vector<EmbeddedFileRow>& startupFiles() {
    return kStartupFiles;
}

namespace {

// Writes one file, given the entries of the folder that bear its name in any case.
ExtractionResult writeOne(const EmbeddedFiles& source, const EmbeddedFileRow& row,
                          const QString& folder, const QStringList& existing) {
    const QString fileName = QLatin1String(row.fileName);
    const QDir dir(folder);
    if (!row.replace && !existing.isEmpty())
        return {};

    const std::optional<QByteArray> bytes = source(QLatin1String(row.resource));
    if (row.replace) {
        if (bytes && alreadyWritten(dir, existing, fileName, *bytes, row.executable))
            return {};
        for (const QString& name : existing)
            // A folder in the way goes when it is empty; what a fuller one holds is not ours.
            if (!QFile::remove(dir.filePath(name)))
                dir.rmdir(name);
        if (const QStringList left = entriesNamed(folder, fileName); !left.isEmpty()) {
            if (!row.required)
                return {};
            // The run would start whatever is there, or nothing.
            return {false,
                    dir.filePath(left.first()) + QStringLiteral(" is in the way and cannot be "
                                                                "replaced")};
        }
    }
    if (!bytes) {
        if (!row.required)
            return {};
        return {false, QStringLiteral("Missing embedded file ") + QLatin1String(row.resource)};
    }
    ExtractionResult result;
    result.ok = writeFile(dir.filePath(fileName), *bytes, row.executable, result.error);
    return result;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// The entries of `all` equal to `name` without regard to case.
QStringList named(const QStringList& all, const QString& name) {
    QStringList found;
    for (const QString& entry : all)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << entry;
    return found;
}

} // namespace

ExtractionResult decompresserFichier(const EmbeddedFiles& source, const EmbeddedFileRow& row,
                                     const QString& folder) {
    return writeOne(source, row, folder, entriesNamed(folder, QLatin1String(row.fileName)));
}

ExtractionResult extraireFichiers(const QString& folder, const EmbeddedFiles& source) {
    // Listed once for the whole set (the program starts with this): each file's own listing of
    // the folder, some fifty entries each looked at, made most of the time this took. The set's
    // names differ from one another in more than case, so writing one changes no other's entries.
    const QStringList all = entriesOf(folder);
    for (const EmbeddedFileRow& row : kStartupFiles) {
        const ExtractionResult result =
            writeOne(source, row, folder, named(all, QLatin1String(row.fileName)));
        if (!result.ok)
            return result;
    }
    return {};
}

bool extractionSucceeded(const QString& folder, const EmbeddedFiles& source) {
    const QStringList all = entriesOf(folder);
    for (const EmbeddedFileRow& row : kStartupFiles)
        if (named(all, QLatin1String(row.fileName)).isEmpty() &&
            source(QLatin1String(row.resource)))
            return false;
    return true;
}

} // namespace vireo
