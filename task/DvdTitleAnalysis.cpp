/*
 * Gathers what is known of a DVD title in one result, each step adding to it until one sets an
 * error. Without a title information file only the stream listing is attempted, and no output or
 * chapter file is named. With one, its frame count gives a first duration, the listing may replace
 * that, and the output name and chapter file come last.
 */
#include "task/DvdTitleAnalysis.h"

#include "media/DvdTitleFiles.h"
#include "media/DvdTitleInfo.h"
#include "media/DvdTitleLister.h"
#include "task/ChapterFile.h"
#include "task/ScriptShellJob.h"
#include "vocabulary/FieldHelpers.h"

#include <QDir>
#include <QFile>

namespace vireo {

namespace {

bool listTitle(const QString& partPath, const QString& workDir, DvdTitleAnalysis& result) {
    const TitleListerRun run = runTitleLister(titleIfoPath(partPath), workDir);
    result.listerNote = run.note;
    result.error = run.error;
    if (!result.error.isEmpty())
        return false;
    // Set before the listing is parsed, so it stays true when parsing reports an error.
    result.listingRead = true;
    result.error = readTitleListing(
        readTextLines(QDir(workDir).filePath(QLatin1String(kTitleListingFile))), result.listing);
    // Without duration lines, a duration the caller stored earlier stays.
    if (result.listing.hasDuration)
        result.durationMs = result.listing.durationSeconds * 1000;
    return result.error.isEmpty();
}

// A separator in the title name would put the output in another folder.
QString outputNamedAfter(const QString& folder, QString titleName) {
    titleName.replace(u'/', u'_').replace(u'\\', u'_');
    return QDir(folder).filePath(titleName + QStringLiteral(".avi"));
}

} // namespace

DvdTitleAnalysis analyseDvdTitle(const QString& partPath, const QString& workDir) {
    DvdTitleAnalysis result;
    result.title.titleBase = dvdTitleBase(partPath);
    result.title.vobCount = closePartGaps(result.title.titleBase);
    result.titleInfo = titleInfoFile(result.title.titleBase);
    if (result.titleInfo.isEmpty()) {
        // The return value is not needed here: a failure is already in result.error, and nothing
        // follows.
        listTitle(partPath, workDir, result);
        return result;
    }

    const DvdTitleInfo info = readDvdTitleInfo(result.titleInfo);
    bool ok = false;
    const qint64 frames = info.frames().trimmed().toLongLong(&ok);
    if (!ok) {
        result.error =
            QStringLiteral("The title information file %1 gives no number of frames on its "
                           "line 7 (\"Frames: \" and a number).")
                .arg(result.titleInfo);
        return result;
    }
    // Must come before listTitle, which overwrites it when the listing has durations; 1500 frames
    // give 60000 ms.
    result.durationMs = frames * 40;
    if (!listTitle(partPath, workDir, result))
        return result;

    result.output = outputNamedAfter(ReductionChemin(partPath), info.name());
    // On failure the output name stays set and only chapterFile is left empty.
    if (writeChapterFile(result.output, info.chapterLines()))
        result.chapterFile = chapterFilePath(result.output);
    else
        result.error = QStringLiteral("The chapter file %1 could not be written.")
                           .arg(chapterFilePath(result.output));
    return result;
}

} // namespace vireo
