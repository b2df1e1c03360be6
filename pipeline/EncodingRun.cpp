#include "pipeline/EncodingRun.h"
#include "pipeline/EncoderComplaints.h"
#include "pipeline/EncodingScript.h"

#include "pipeline/InterruptedList.h"
#include "pipeline/RunMemory.h"
#include "platform/AtomicFile.h"
#include "platform/DetachedStart.h"
#include "platform/ProcessControl.h"
#include "platform/ValueStore.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace vireo {

namespace {
const QString kSettingsKey = QLatin1String(tools::kSettingsKey);
const QString kRoot = QLatin1String(tools::kProgressKey);

std::optional<QStringList> readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}
} // namespace

EncodingRun::EncodingRun(ValueStore& store, TaskList& list, RunSetup setup, QObject* parent)
    : QObject(parent), m_store(store), m_list(list), m_setup(std::move(setup)) {
    m_pollTimer.setInterval(m_setup.pollIntervalMs);
    m_estimateTimer.setInterval(m_setup.estimateIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &EncodingRun::pollTick);
    connect(&m_estimateTimer, &QTimer::timeout, this, &EncodingRun::estimateTick);
    m_scriptRemovalTimer.setSingleShot(true);
    m_scriptRemovalTimer.setInterval(kScriptRemovalWaitMs);
    connect(&m_scriptRemovalTimer, &QTimer::timeout, this, &EncodingRun::tryRemoveScript);
    connect(&m_ender, &RunProcessEnder::finished, this, &EncodingRun::processesEnded);
    connect(&m_launcherEnd, &ProcessEndWatch::ended, this, &EncodingRun::pollTick);
}

RunStart EncodingRun::encodeAll() {
    const QString work = m_setup.workDir;
    const bool interrupted = hasInterruptedList(work);
    if (!m_setup.resumesInterruptedList && interrupted)
        return RunStart::InterruptedListInTheWay;
    m_taskCount = m_list.size();
    replaceFileQuickly(work + QLatin1String(tools::kOutputLog), {});
    replaceFileQuickly(work + QLatin1String(tools::kErrorLog), {});
    if (m_list.isEmpty()) {
        QFile::remove(work + QLatin1String(kListFileName));
        return RunStart::NothingToEncode;
    }
    // The list is written as the first task starts (beginTaskStart), after what the run
    // remembers below: replaced in one step, never removed first, so a resume killed before
    // then still finds its tasks.
    m_list.number();
    // A resume keeps what the interrupted run began with, the tasks it did included.
    if (m_setup.resumesInterruptedList && interrupted) {
        m_runFiles = recalledRunFiles(work, m_list.records());
        m_runFiles.kept << m_setup.keptFiles;
    } else {
        m_runFiles = {m_list.records(), m_setup.keptFiles, {}, {}};
        if (!m_setup.preview)
            rememberRunFiles(work, m_runFiles);
    }

    m_view = RunView{};
    m_report.clear();
    m_failedTasks.clear();
    m_complaints.clear();
    m_outputProblems.clear();
    m_notEncoded.clear();
    m_launcherLoss.clear();
    m_encodedTaskCount = 0;
    m_interruptedOutput.clear();
    m_priorityEntry = 0;
    m_pendingPriority = true;
    m_priorityChosen = false;
    m_start = QDateTime::currentDateTime();
    m_estimate = 0;
    m_estimateStopped = false;
    m_estimateTimer.start();
    m_step = 0;
    m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStepValue));
    m_jeune = m_vieux = 0;
    m_running = true;

    toutCompresser();
    m_pollTimer.start();
    return RunStart::Started;
}

void EncodingRun::toutCompresser() {
    m_task = beginTaskStart(m_list, m_setup.workDir, m_setup.context(), m_runFiles);
    if (m_list.isEmpty())
        return;
    m_view.outputName = m_task.outputName;
    ++m_view.task;
    m_view.outputPath = m_task.options.fich;
    m_view.taskStep.clear();
    m_view.speed = m_view.projectedSize = m_view.encoderMinutes = std::nullopt;
    // The previous task's encoder figures would otherwise pass for this one's until its encoder
    // writes; the window keeps its texts meanwhile, as before any value.
    m_store.deleteValues(kRoot,
                         {QLatin1String(tools::kSpeedValue), QLatin1String(tools::kSizeValue),
                          QLatin1String(tools::kTremValue)});
    if (m_task.refused) {
        m_view.stepLabel.clear();
        passOverTask();
        return;
    }
    m_dvd = m_task.dvd;
    m_phase = Phase::Starting;
    m_removalFailures = 0;
    tryRemoveScript();
}

// The old script may still be held for a moment; each attempt is a step of the event loop.
void EncodingRun::tryRemoveScript() {
    if (m_phase != Phase::Starting)
        return;
    if (removeOldScript(m_setup.workDir)) {
        startLauncher();
        return;
    }
    if (++m_removalFailures > kScriptRemovalAttempts) {
        m_phase = Phase::Idle;
        emit failed(scriptRemovalError(m_setup.workDir));
        return;
    }
    m_scriptRemovalTimer.start();
}

void EncodingRun::startLauncher() {
    if (m_setup.beforeTask)
        m_setup.beforeTask(m_task.record, m_setup.workDir);
    // The run's bar stands where the last task's final step left it.
    m_task.startState = m_jeune;
    writeTaskScript(m_task, m_setup.workDir, m_setup.context(), m_setup.preview);
    if (!m_task.ready) {
        m_phase = Phase::Idle;
        emit failed(m_task.error);
        return;
    }
    // CompresserFichier: the launcher runs the script on its own and outlives the window; the
    // run watches its process to learn when it ends without the final step.
    const QString launcher = m_setup.workDir + QLatin1String(tools::kLauncher);
    m_errorLogStart = errorLogEnd(m_setup.workDir);
    const pid_t pid = startDetachedProgram(launcher, m_task.launcherArgs, m_setup.workDir);
    if (pid == 0) {
        // Said at once rather than leaving a run that never moves; the task stays first.
        m_phase = Phase::Idle;
        emit failed(QStringLiteral("Unable to start ") + launcher +
                    QStringLiteral(".\nEncoding stopped."));
        return;
    }
    m_launcherPid = pid;
    m_phase = Phase::Encoding;
    // The launcher ends right after it records the final step: the next task starts, or the
    // run ends, then rather than at the next tick. The values wait for the tick, which keeps
    // the window's pace.
    m_launcherEnd.watch(pid);
    m_list.takeFirst(m_setup.preview);
}

void EncodingRun::readEncoderValues() {
    if (auto pos = m_store.readInteger(kRoot, QLatin1String(tools::kPosValue)))
        m_view.position = int(qMin<quint32>(*pos, 1000000));
    if (auto speed = m_store.readInteger(kRoot, QLatin1String(tools::kSpeedValue))) {
        m_view.panels[1] = m_setup.wording.speed + QStringLiteral(": %1 fps").arg(*speed);
        m_view.speed = *speed;
    }
    const auto size = m_store.readInteger(kRoot, QLatin1String(tools::kSizeValue));
    if (size)
        m_view.projectedSize = *size;
    if (auto trem = m_store.readInteger(kRoot, QLatin1String(tools::kTremValue)))
        m_view.encoderMinutes = *trem;
    // Only the last task's own figures describe what is left of the whole run.
    if (size && !m_dvd && m_list.isEmpty()) {
        m_estimateStopped = true;
        m_estimateTimer.stop();
        m_view.panels[2] = m_setup.wording.size + QStringLiteral(": %1 Mo").arg(*size);
        if (auto trem = m_store.readInteger(kRoot, QLatin1String(tools::kTremValue)))
            m_view.message = encoderRemainingText(m_setup.wording, *trem);
    }
}

void EncodingRun::applyPendingPriority() {
    const QList<pid_t> pids = runProcesses(m_setup.workDir);
    if (pids.isEmpty())
        return; // nothing to set yet: try again at the next tick
    m_pendingPriority = false;
    setRunPriority(pids, niceForPriorityEntry(m_priorityEntry));
}

void EncodingRun::setPriorityEntry(int entry) {
    m_priorityEntry = entry;
    m_pendingPriority = true;
    // The launcher starts every program of a run at the idle priority: the run's processes need
    // looking for (a walk through the whole process table) only once another one was chosen.
    m_priorityChosen |= niceForPriorityEntry(entry) != tools::kRunStartNice;
}

void EncodingRun::pollTick() {
    if (!m_running || m_phase != Phase::Encoding)
        return;
    m_pollTimer.stop();
    // Looked at before the values: a launcher that has ended wrote everything it ever will.
    const bool launcherAlive =
        isRunningProgram(m_launcherPid, m_setup.workDir + QLatin1String(tools::kLauncher));
    readEncoderValues();
    if (m_pendingPriority && m_priorityChosen)
        applyPendingPriority();

    bool ok = false;
    int newJeune = m_jeune;
    if (auto etat = m_store.readString(kSettingsKey, QLatin1String(tools::kStateValue))) {
        const int v = etat->toInt(&ok);
        if (ok)
            newJeune = v;
    }
    int newStep = m_step;
    if (auto step = m_store.readString(kSettingsKey, QLatin1String(tools::kStepValue)))
        newStep = step->toInt();
    const auto label = m_store.readString(kSettingsKey, QLatin1String(tools::kStepLabelValue));
    if (label) {
        m_view.stepLabel = *label;
        m_view.taskStep = *label;
        m_view.fileLabel = m_setup.wording.whichFile + u' ' + m_view.outputName;
    }

    m_view.position = qMin(m_view.position, 10000);
    m_view.hundredths = overallHundredths(m_vieux, m_jeune, m_view.position);
    m_view.percent = m_view.hundredths / 100;
    if (newJeune != m_jeune) {
        m_pendingPriority = true;
        m_vieux = m_jeune;
        m_jeune = newJeune;
        m_view.position = 0;
        m_view.percent = m_vieux;
        m_view.hundredths = 100 * m_vieux;
    }
    if (newStep != m_step) {
        m_pendingPriority = true;
        m_step = newStep;
        if (m_step == 5) {
            taskOver(); // which clears the label too
            return;
        }
    }
    if (!launcherAlive) {
        launcherLost();
        return;
    }
    // Shown once: the next label the launcher records is the next one seen.
    if (label)
        m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStepLabelValue));
    refreshTexts();
    emit changed();
    m_pollTimer.start();
}

// The final step was seen (or a broken-off task has been cleared away): next task, or the end.
void EncodingRun::taskOver() {
    m_complaints << encoderComplaintSince(m_setup.workDir, m_errorLogStart);
    const QString& complaint = m_complaints.last();
    const QString& output = m_task.options.fich;
    const bool brokenOff = m_failedTasks.contains(m_view.task);
    const EncodeContext context = m_setup.context();
    const QString left = filesWrittenFor(output, context.device).constLast();
    m_outputProblems << (brokenOff || m_setup.preview || !m_setup.outputCheck
                             ? std::nullopt
                             : m_setup.outputCheck(left, m_task.record,
                                                   !context.switches[Switch::NoAudio]));
    const std::optional<QString> problem = m_outputProblems.last();
    if (complaint.isEmpty() && !brokenOff && !problem) {
        ++m_encodedTaskCount;
        // Its film stays the user's for the rest of the run, a resume included: the file it
        // left under the device of the moment.
        m_runFiles.films << left;
        m_runFiles.filmTasks << m_task.record.firstFiveFields();
        // After the last task the run forgets its files at once.
        if (!m_setup.preview && !m_list.isEmpty())
            rememberRunFiles(m_setup.workDir, m_runFiles);
    } else {
        // Named by the file the task leaves (a re-muxing device's copy), as the user looks for
        // it, unless the reason names it already.
        // What the file lacks first, then why when the encoder said so (a full disk, say).
        QString why = complaint.isEmpty() ? m_launcherLoss : complaint;
        if (problem)
            why = why.isEmpty() ? *problem : *problem + QStringLiteral(": ") + why;
        m_notEncoded << (why.contains(left) ? why : fileNameOf(left) + QStringLiteral(": ") + why);
    }
    m_launcherLoss.clear();
    // One write of the store for the three.
    m_store.deleteValues(kSettingsKey,
                         {QLatin1String(tools::kStateValue), QLatin1String(tools::kStepValue),
                          QLatin1String(tools::kStepLabelValue)});
    m_launcherPid = 0;
    if (!m_list.isEmpty()) {
        m_step = 0;
        toutCompresser();
        refreshTexts();
        emit changed();
        m_pollTimer.start();
        return;
    }
    m_phase = Phase::Idle;
    m_pollTimer.stop();
    m_estimateTimer.stop();
    QFile::remove(m_setup.workDir + QLatin1String(kListFileName));
    if (!m_setup.preview)
        forgetRunFiles(m_setup.workDir);
    if (m_shutdownAtEnd && !m_setup.preview) {
        m_running = false;
        emit shutdownRequested();
        return;
    }
    m_view.percent = 0;
    close(false);
}

// A task that must not start (it would overwrite a source) fails as an encode fails:
// said in the error log and to the front ends, taken off the list, and the run goes on.
void EncodingRun::passOverTask() {
    m_errorLogStart = errorLogEnd(m_setup.workDir);
    appendToErrorLog(m_setup.workDir, QLatin1String(tools::kEncoderFailurePrefix) + m_task.error);
    m_failedTasks << m_view.task;
    m_list.takeFirst(m_setup.preview);
    // Ended from the event loop, as a task's end comes: the run has started by then (even when
    // this was its only task), and a stop in between is not overtaken.
    m_phase = Phase::Starting;
    QTimer::singleShot(0, this, [this, output = m_task.options.fich, reason = m_task.error] {
        if (m_phase != Phase::Starting)
            return;
        emit taskFailed(output, reason);
        taskOver();
    });
}

// The launcher ended (killed, crashed) before the task's final step: the task failed as an
// encode fails, and whatever it left running goes before the next task starts.
void EncodingRun::launcherLost() {
    const QString output = m_task.options.fich;
    const QString reason = QStringLiteral("The encoding of ") + output +
                           QStringLiteral(" ended before its last step: its launcher is gone.");
    appendToErrorLog(m_setup.workDir, reason);
    m_failedTasks << m_view.task;
    m_launcherLoss = reason;
    emit taskFailed(output, reason);
    m_phase = Phase::Ending;
    m_ender.start(m_setup.workDir);
}

void EncodingRun::processesEnded() {
    if (m_phase == Phase::Ending) {
        taskOver();
    } else if (m_phase == Phase::Stopping) {
        m_view.percent = 0;
        close(true);
    }
}

void EncodingRun::refreshTexts() {
    m_view.title = QStringLiteral("%1% - ").arg(m_view.percent) +
                   m_setup.wording.encodingInProgress + QStringLiteral(" - ") + m_view.outputName;
    m_view.panels[3] = QStringLiteral("Total : %1%").arg(m_view.percent);
    m_view.panels[0] = stepPanelText(m_view.stepLabel, m_view.position);
}

void EncodingRun::estimateTick() {
    if (!m_running || m_estimateStopped || m_view.percent == 0)
        return;
    const qint64 elapsed = m_start.secsTo(QDateTime::currentDateTime());
    m_estimate = smoothedEstimate(m_view.percent, elapsed, m_estimate);
    m_view.message = estimateText(m_setup.wording, m_estimate);
    emit changed();
}

void EncodingRun::stop() {
    if (!m_running || m_phase == Phase::Stopping)
        return;
    m_pollTimer.stop();
    m_estimateTimer.stop();
    m_scriptRemovalTimer.stop();
    readEncoderValues();
    if (m_phase == Phase::Encoding)
        m_interruptedOutput = m_task.options.fich;
    m_phase = Phase::Stopping;
    m_ender.start(m_setup.workDir);
}

void EncodingRun::close(bool stopped) {
    m_running = false;
    m_phase = Phase::Idle;
    m_launcherEnd.stop();
    m_pollTimer.stop();
    m_estimateTimer.stop();
    // What a task's encoder makes for itself and leaves when it is stopped: the pictures a first
    // pass keeps for the second (a resume begins again from the first pass, and they can take
    // gigabytes), the statistics of an unfinished first pass, the engines' error reports, the
    // halves of a stopped encoding.
    const QDir work(m_setup.workDir);
    const QStringList made{QLatin1String(tools::kPassPicturesFile),
                           QLatin1String(tools::kPassPicturesNoteFile),
                           QLatin1String(tools::kEnginePassLog),
                           QLatin1String(tools::kEngineReportPrefix) + u'*',
                           QLatin1String(tools::kDecoderReportPrefix) + u'*',
                           QLatin1String(tools::kHalfFilePrefix) + u'*'};
    // A named pipe is a "system" entry.
    for (const QString& left : work.entryList(made, QDir::Files | QDir::System))
        QFile::remove(work.filePath(left));
    if (!m_setup.preview) {
        const QString work = m_setup.workDir;
        const auto output = readLines(work + QLatin1String(tools::kOutputLog));
        const auto errors = readLines(work + QLatin1String(tools::kErrorLog));
        m_report =
            endReportLines(m_setup.mainTitle, m_setup.context().device,
                           readLines(work + QLatin1String(kScriptFileName)).value_or(QStringList{}),
                           output ? &*output : nullptr, errors ? &*errors : nullptr);
    }
    emit changed();
    emit finished(stopped);
}

} // namespace vireo
