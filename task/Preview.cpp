/*
 * Swaps the caller's task list for a list of one record and later swaps it back. begin builds the
 * record from the task's own add request, alters it for the preview and adds it to a local list;
 * the members and the caller's list are touched only once that has succeeded. end works from what
 * begin saved, so a begin that queued needs its end before the next begin. Chance and the probe
 * come in through PreviewDraw, so fixed functions make the drawn file and cut start repeatable.
 */
#include "task/Preview.h"

#include "media/DvdTitleFiles.h"
#include "media/MediaDetails.h"
#include "platform/AtomicFile.h"
#include "settings/DeviceCatalogue.h"
#include "task/NextTask.h"
#include "vocabulary/ToolContract.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <memory>

namespace vireo {

namespace {
constexpr int kUnknownDurationSeconds = 60;
constexpr qint64 kPreviewDurationMs = 1000 * 1000; // a record's "1000" seconds
const QString kPreviewLength = QStringLiteral("10");

std::optional<QByteArray> readWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
} // namespace

PreviewDraw defaultPreviewDraw() {
    // Shared, so that copies of the returned function go on in one sequence instead of each
    // repeating it.
    auto generator = std::make_shared<QRandomGenerator>(
        quint32(QDateTime::currentMSecsSinceEpoch() & 0xffffffff));
    PreviewDraw draw;
    draw.random = [generator](int n) { return n <= 0 ? 0 : int(generator->bounded(n)); };
    draw.durationSeconds = [](const QString& path) -> std::optional<int> {
        const EnumVid info = GetMediaDetails(path);
        if (info.dsMediaVideoMajorType.contains(QLatin1String(kProbeError)) ||
            info.dsMediaVideoMajorType == QLatin1String(kFileNotFound))
            return std::nullopt;
        // A readable file of duration 0 gives 0, not nothing; previewCutStart then yields 0,
        // because random(0) is 0.
        return int(info.dsMediaDuration);
    };
    return draw;
}

int previewTitleFile(int files, const std::function<int(int)>& random) {
    // With 5 files this draws random(4), so 1 to 4; with 3 files random(3), so 1 to 3. A count of
    // 0 gives 1.
    return files > 3 ? 1 + random(files - 1) : 1 + random(files);
}

int previewCutStart(int d, bool dvd, const std::function<int(int)>& random) {
    // For d = 100 a DVD title starts between 10 and 10 + 99 / 2 = 59, a file between 10 and 10 +
    // 990 / 16 = 71, all in whole-number division.
    return dvd ? d / 10 + random(d) / 2 : d / 10 + (random(d) * 10) / 16;
}

QString previewFileToPlay(const QString& outputField, const QString& device) {
    const QString shortName = getShortDevice(device);
    // The short name is taken out first, so that a name already carrying it, such as "clip_x.avi"
    // for the short name "x", does not get it twice.
    const QString remuxed =
        QString(outputField)
            .remove(u'_' + shortName, Qt::CaseInsensitive)
            .replace(QStringLiteral(".avi"), u'_' + shortName + QStringLiteral(".avi"),
                     Qt::CaseInsensitive);
    const QString underscored =
        QString(outputField)
            .replace(QStringLiteral(".avi"), QStringLiteral("_.avi"), Qt::CaseInsensitive);
    for (const QString& candidate : {outputField, remuxed, underscored})
        if (!candidate.isEmpty() && QFile::exists(candidate))
            return candidate;
    return {};
}

Preview::Start Preview::begin(NextTask& task, TaskList& list, const QString& workDir,
                              const PreviewDraw& draw) {
    if (task.sourceField.isEmpty())
        return Start::EmptyField;

    // The record as "Add to list" would make it for the current values (height, crop, sizes
    // rounded for the device), then given the preview's own duration, cut and streams.
    AddRequest r = task.addRequest(nullptr);
    r.otherSources.clear();
    r.vidsizeMs = kPreviewDurationMs;
    r.values.cutLength = kPreviewLength;
    if (task.modeDVD) {
        const int file = previewTitleFile(task.dvd.vobCount, draw.random);
        const QString named = task.dvd.titleBase + QStringLiteral("_%1.vob").arg(file);
        // The title's files keep the case they were copied with.
        const QString onDisk = existingFileIgnoringCase(named);
        r.sourceField = onDisk.isEmpty() ? named : onDisk;
        // The cut start depends on the duration of the file drawn, so the file has to be drawn
        // first.
        const int d = draw.durationSeconds(r.sourceField).value_or(kUnknownDurationSeconds);
        r.values.cutStart = QString::number(previewCutStart(d, true, draw.random));
        r.values.frameRate = QStringLiteral("25.000");
        r.values.fourCC = QStringLiteral("VOB");
        r.values.audioStream = task.dvd.audioStream;
    } else {
        const int d = draw.durationSeconds(task.sourceField).value_or(kUnknownDurationSeconds);
        r.values.cutStart = QString::number(previewCutStart(d, false, draw.random));
        if (!task.outputs.isEmpty())
            r.outputField = task.outputs.first();
    }
    r.dvdMode = false;
    // Rebuilt from the single fields, which the branches above may have changed.
    r.sources = {r.sourceField};
    r.outputs = {r.outputField};

    TaskList preview;
    switch (addToList(preview, r).result) {
    case AddOutcome::Result::Added:
        break;
    case AddOutcome::Result::NotStorable:
        return Start::NotStorable;
    default:
        return Start::EmptyField;
    }

    m_saved = list;
    m_savedDvdMode = task.modeDVD;
    m_workDir = workDir;
    // The run replaces the list file and deletes it at its end; an interrupted run's list there
    // must come back too.
    m_savedListFile = readWhole(workDir + QLatin1String(tools::kListFileName));
    m_record = preview.records().first();
    list = preview;
    task.modeDVD = false;
    m_active = true;
    return Start::Queued;
}

void Preview::end(NextTask& task, TaskList& list) {
    if (!m_active)
        return;
    m_active = false;
    list = m_saved;
    task.modeDVD = m_savedDvdMode;
    // A list file that was empty is held as an empty array, which still counts as present and is
    // written back; only the absent value leads to the removal.
    const QString listFile = m_workDir + QLatin1String(tools::kListFileName);
    if (m_savedListFile)
        writeFileAtomically(listFile, *m_savedListFile);
    else
        QFile::remove(listFile);
    m_saved = TaskList();
    m_savedListFile.reset();
}

} // namespace vireo
