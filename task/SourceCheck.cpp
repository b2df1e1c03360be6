#include "task/SourceCheck.h"

#include "media/AudioCodecs.h"
#include "media/MediaDetails.h"
#include "pipeline/EncodingScript.h"
#include "pipeline/TaskFiles.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"
#include "vocabulary/AviAudio.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vireo {

namespace {

// A name that is not UTF-8 reaches the program with its odd bytes replaced, so the file it
// names is not found under the name shown; "no such file" would be wrong.
bool lostInDecoding(const QString& path) {
    return path.contains(QChar::ReplacementCharacter);
}

constexpr char kUndecodableName[] =
    "its name is not valid UTF-8 and cannot be opened under it; rename the file or its folder";

std::optional<QString> fileProblem(const QFileInfo& file) {
    if (file.isDir())
        return QStringLiteral("is a folder");
    if (!file.exists() && lostInDecoding(file.filePath()))
        return QLatin1String(kUndecodableName);
    if (!file.exists())
        return QStringLiteral("no such file");
    if (!file.isFile())
        return QStringLiteral("is not a regular file");
    if (!file.isReadable())
        return QStringLiteral("permission denied (it cannot be read)");
    if (file.size() == 0)
        return QStringLiteral("is an empty file, not a video");
    return std::nullopt;
}

std::optional<QString> contentProblem(const QString& path) {
    // The sentence below says what the libraries would say in their own words.
    const MediaLibrariesSilenced silenced;
    const EnumVid probed = GetMediaDetails(path);
    const QString& video = probed.dsMediaVideoMajorType;
    if (video == QLatin1String(kFileNotFound))
        return QStringLiteral("no such file");
    if (video.contains(QLatin1String(kProbeError)))
        return QStringLiteral("is not a video file (no known format could read it)");
    if (video.isEmpty())
        return probed.dsMediaAudioMajorType.isEmpty()
                   ? QStringLiteral("holds no video stream")
                   : QStringLiteral("holds sound only, no video stream");
    return std::nullopt;
}

std::optional<QString> folderProblem(const QString& output) {
    const QFileInfo folder(QFileInfo(output).absolutePath());
    if (!folder.exists() && lostInDecoding(folder.filePath()))
        return QStringLiteral("the output folder %1: %2")
            .arg(folder.filePath(), QLatin1String(kUndecodableName));
    if (!folder.exists())
        return QStringLiteral("the output folder %1 does not exist").arg(folder.filePath());
    if (!folder.isDir())
        return QStringLiteral("the output folder %1 is not a folder").arg(folder.filePath());
    if (!folder.isWritable())
        return QStringLiteral("the output folder %1 cannot be written (permission denied)")
            .arg(folder.filePath());
    if (QFileInfo(output).isDir())
        return QStringLiteral("the output %1 is a folder").arg(output);
    return std::nullopt;
}

// A DVD title is read from its parts NAME_1.vob, NAME_2.vob ...: a lone "film.vob", or a part
// other than the first, names no title that could be read.
std::optional<QString> titleProblem(const QString& path) {
    QString base = path;
    base.replace(QStringLiteral("_1.vob"), QString(), Qt::CaseInsensitive);
    if (QFileInfo::exists(existingPathIgnoringCase(base + QStringLiteral("_1.vob"))))
        return std::nullopt;
    return QStringLiteral("is not the first part of a DVD title (a file named like VTS_01_1.VOB, "
                          "beside its other parts), which is what a title is read from");
}

} // namespace

std::optional<QString> checkSource(const QString& path) {
    std::optional<QString> problem = fileProblem(QFileInfo(path));
    const bool titlePart = hasExtension(path, QLatin1String(".vob"));
    if (!problem)
        problem = titlePart ? titleProblem(path) : contentProblem(path);
    if (!problem)
        return std::nullopt;
    return path + QStringLiteral(": ") + *problem;
}

QStringList checkSources(const QStringList& paths) {
    QStringList problems;
    for (const QString& path : paths)
        if (const auto problem = checkSource(path))
            problems << *problem;
    return problems;
}

namespace {
constexpr qsizetype kLongestFileName = 255; // bytes, on the file systems Linux uses
} // namespace

QStringList checkOutputs(const NextTask& task, const QString& workDir) {
    const QStringList outputs = task.modeDVD ? QStringList{task.outputField} : task.outputs;
    QStringList problems;
    for (const QString& output : outputs) {
        if (const auto problem = folderProblem(output)) {
            if (!problems.contains(*problem))
                problems << *problem;
            continue;
        }
        // The container step writes the copy beside the encoded file, then deletes that file.
        for (const QString& file : filesWrittenFor(output, task.settings().device())) {
            const QFileInfo info(file);
            // The container step's copy could not be written there, once the encoding is done.
            if (file != output && info.isDir())
                problems << QStringLiteral("the output %1 is a folder").arg(file);
            // Replacing it would delete the device (as root, /dev/null itself) or the pipe.
            if (info.exists() && !info.isFile() && !info.isDir())
                problems << QStringLiteral("the output %1 is not a file but a device or a pipe")
                                .arg(file);
            if (!workDir.isEmpty() && writesInto(file, workDir))
                problems << QStringLiteral("the output %1 would be written among Vireo's own "
                                           "files in its working folder")
                                .arg(file);
            for (const QString& source : task.sources)
                if (isSameFile(file, source))
                    problems << QStringLiteral("the output %1 would overwrite the source %2")
                                    .arg(file, source);
            // The file system takes no longer name: found out only after the encoding.
            if (QFile::encodeName(QFileInfo(file).fileName()).size() > kLongestFileName)
                problems << QStringLiteral("the output name %1 is longer than the %2 bytes a "
                                           "file name can have")
                                .arg(file)
                                .arg(kLongestFileName);
        }
    }
    // Two sources of the same name in one add ("clip.mp4", "clip.mkv") would share an output,
    // the second encoding replacing the first.
    for (qsizetype i = 0; i < outputs.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (QFileInfo(outputs[i]).absoluteFilePath() ==
                QFileInfo(outputs[j]).absoluteFilePath())
                problems << QStringLiteral("%1 and %2 would both be written to %3; add them one "
                                           "at a time with their own output names")
                                .arg(task.sources.value(j), task.sources.value(i), outputs[i]);
    return problems;
}

QStringList checkAudioCopy(const NextTask& task) {
    const SettingsModel& settings = task.settings();
    if (task.modeDVD || !settings.isOn(Switch::AudioCopy) || settings.isOn(Switch::NoAudio))
        return {};
    QStringList problems;
    for (const QString& source : task.sources) {
        const QByteArrayList codecs = audioCodecsOf(source);
        // The stream chooser counts from 1; 0 is the first stream.
        const qsizetype chosen = task.nb_audio > 0 ? task.nb_audio - 1 : 0;
        if (chosen >= codecs.size() || aviCarriesAudio(codecs[chosen]))
            continue;
        problems << QStringLiteral("%1: its %2 sound cannot be copied into an AVI file; turn off "
                                   "the audio copy so that it is encoded to MP3.")
                        .arg(QDir::toNativeSeparators(source),
                             QString::fromLatin1(codecs[chosen].toUpper()));
    }
    return problems;
}

} // namespace vireo
