/*
 * Runs the title lister on one IFO and captures its standard output in the listing file. Start,
 * end, crash and exit status are checked in that order, and the first three end the run early with
 * an error.
 */
#include "media/DvdTitleLister.h"

#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace vireo {

namespace {
// Reading one IFO takes milliseconds; a lister still running after this is stuck.
constexpr int kListerTimeoutMs = 60000;
} // namespace

TitleListerRun runTitleLister(const QString& ifoPath, const QString& workDir) {
    const QDir dir(workDir);
    const QString listing = dir.absoluteFilePath(QLatin1String(kTitleListingFile));
    // A listing left from an earlier title must not pass for this one's when the lister cannot
    // start.
    QFile::remove(listing);
    TitleListerRun run;

    QProcess process;
    process.setProgram(dir.absoluteFilePath(QLatin1String(tools::kTitleLister)));
    // The switch and the path form a single argument, so a path with spaces needs no quoting.
    process.setArguments({QStringLiteral("-l"), QStringLiteral("-i") + ifoPath});
    process.setWorkingDirectory(workDir);
    process.setStandardInputFile(QProcess::nullDevice());
    // Only standard output goes to the file; standard error stays on its pipe and is read below.
    process.setStandardOutputFile(listing, QIODevice::Truncate);
    process.start();
    if (!process.waitForStarted(kListerTimeoutMs)) {
        run.error = QStringLiteral("%1 could not be started: %2")
                        .arg(QLatin1String(tools::kTitleLister), process.errorString());
        return run;
    }
    if (!process.waitForFinished(kListerTimeoutMs)) {
        // Ended and waited for, so that the lister does not go on writing while the caller
        // continues.
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("%1 did not finish listing %2")
                        .arg(QLatin1String(tools::kTitleLister), ifoPath);
        return run;
    }
    const QString message = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit) {
        run.error = QStringLiteral("%1 crashed listing %2")
                        .arg(QLatin1String(tools::kTitleLister), ifoPath);
        return run;
    }
    // A failure status sets only the note and leaves error empty; the fallback text serves a
    // lister that failed silently.
    if (process.exitCode() != 0)
        run.note = message.isEmpty() ? QStringLiteral("%1 could not list %2")
                                           .arg(QLatin1String(tools::kTitleLister), ifoPath)
                                     : message;
    if (!QFile::exists(listing))
        run.error = QStringLiteral("No title listing \"%1\" was written")
                        .arg(QLatin1String(kTitleListingFile));
    return run;
}

} // namespace vireo
