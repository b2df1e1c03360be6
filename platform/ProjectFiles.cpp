/*
 * Fills a folder in a fixed order: the ".ini" rows of startupFiles(), a first ZipRes.rc, the
 * source archive and the tree unpacked from it, the tools and texts of the table below, the
 * pictures, and last a fresh ZipRes.rc. Files embedded in the program go through
 * decompresserFichier, whose row says whether an existing file is replaced. The first failure ends
 * the work and is returned; what was written before it stays in the folder.
 */
#include "platform/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace vireo {

namespace {

constexpr bool kReplace = true, kKeep = false;
constexpr bool kTool = true, kData = false;
constexpr bool kOptional = false;

// The file name is used three times: to extract the archive, to name it to tar and to list it in
// ZipRes.rc.
const EmbeddedFileRow kSourceArchive = {"vireo_sources", "vireo-sources.tar.gz", kKeep, kData,
                                        true};

// After the language files and the list of files: the source tree, then these.
const EmbeddedFileRow kKeptFiles[] = {
    {"vstrip", "vstrip.exe", kKeep, kTool, kOptional},
    {"mencodersh_exe", "mencodersh.exe", kKeep, kTool, kOptional},
    {"cat_exe", "cat.exe", kKeep, kTool, kOptional},
    {"changelog", "Changelog.txt", kKeep, kData, kOptional},
    {"readme_fr_txt", "readme_fr.txt", kKeep, kData, kOptional},
    {"readme_en_txt", "readme_en.txt", kKeep, kData, kOptional},
    {"readme_it_txt", "readme_it.txt", kKeep, kData, kOptional},
    {"readme_pt_br_txt", "readme_pt_br.txt", kKeep, kData, kOptional},
    {"LauMin_exe", "LauMin.exe", kKeep, kTool, kOptional},
    {"mplayenc", "mplayenc.exe", kKeep, kTool, kOptional},
};

// The test is on the ending and minds case, so a row named "FR.INI" would not count.
bool isLanguageFile(const EmbeddedFileRow& row) {
    return QLatin1String(row.fileName).endsWith(QLatin1String(".ini"));
}
bool isPicture(const EmbeddedFileRow& row) {
    const QLatin1String name(row.fileName);
    return name.endsWith(QLatin1String(".bmp")) || name.endsWith(QLatin1String(".jpg"));
}

// "ZipRes.rc": which embedded file is written under which name.
bool writeFileList(const QString& folder, bool replace) {
    const QString path = QDir(folder).filePath(QStringLiteral("ZipRes.rc"));
    if (!replace && QFile::exists(path))
        return true;
    // One line per row, ended by CR LF, such as: vireo_sources EXEFILE "vireo-sources.tar.gz". The
    // rows of kKeptFiles are not listed.
    QByteArray list;
    for (const EmbeddedFileRow& row : startupFiles())
        list += QByteArray(row.resource) + " EXEFILE \"" + row.fileName + "\"\r\n";
    list +=
        QByteArray(kSourceArchive.resource) + " EXEFILE \"" + kSourceArchive.fileName + "\"\r\n";
    QFile file(path);
    // WriteOnly alone truncates, so nothing of a longer old list remains. A short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(list) == list.size();
}

} // namespace

QString projectFilesFolder() {
    return QDir::homePath() + QStringLiteral("/Sources_Vireo/");
}

ExtractionResult writeProjectFiles(const QString& folder, const EmbeddedFiles& source) {
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("Cannot create ") + folder};
    for (const EmbeddedFileRow& row : startupFiles())
        if (isLanguageFile(row)) {
            // The table's row is const and may say "keep", so a copy carries the forced
            // replacement.
            EmbeddedFileRow replaced = row;
            replaced.replace = kReplace;
            if (const ExtractionResult r = decompresserFichier(source, replaced, folder); !r.ok)
                return r;
        }
    // An existing list is left alone for now; a missing one is made, so that there is one even if
    // a later step fails.
    if (!writeFileList(folder, false))
        return {false, QStringLiteral("Cannot write ZipRes.rc in ") + folder};

    // The source tree: files already there (a user's edits) stay as they are.
    if (const ExtractionResult r = decompresserFichier(source, kSourceArchive, folder); !r.ok)
        return r;
    // The archive is named without a folder and the tree unpacks into the current one, so tar has
    // to run inside the target folder.
    QProcess tar;
    tar.setWorkingDirectory(folder);
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("-xzf"), QLatin1String(kSourceArchive.fileName),
               QStringLiteral("--skip-old-files")});
    // This blocks for up to two minutes and has to come before the exit checks, which mean
    // something once tar has ended. It also gives false when tar cannot be started; the message
    // then has no text from tar after the colon.
    if (!tar.waitForFinished(120000) || tar.exitStatus() != QProcess::NormalExit ||
        tar.exitCode() != 0)
        return {false, QStringLiteral("Cannot unpack the source tree into ") + folder +
                           QStringLiteral(": ") +
                           QString::fromLocal8Bit(tar.readAllStandardError()).trimmed()};

    for (const EmbeddedFileRow& row : kKeptFiles)
        if (const ExtractionResult r = decompresserFichier(source, row, folder); !r.ok)
            return r;
    for (const EmbeddedFileRow& row : startupFiles())
        if (isPicture(row))
            if (const ExtractionResult r = decompresserFichier(source, row, folder); !r.ok)
                return r;
    // This time an existing list is overwritten, so the one left behind matches the rows of this
    // program.
    if (!writeFileList(folder, true))
        return {false, QStringLiteral("Cannot write ZipRes.rc in ") + folder};
    return {};
}

} // namespace vireo
