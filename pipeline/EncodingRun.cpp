#include "pipeline/EncodingRun.h"

#include "pipeline/TaskStart.h"
#include "pipeline/ToolContract.h"
#include "platform/AtomicFile.h"
#include "platform/ProcessControl.h"
#include "platform/ValueStore.h"

#include <QFile>
#include <QProcess>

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
}

bool EncodingRun::encodeAll() {
    const QString work = m_setup.workDir;
    m_taskCount = m_list.size();
    QFile::remove(work + QLatin1String(kListFileName));
    writeFileAtomically(work + QLatin1String(tools::kOutputLog), {});
    writeFileAtomically(work + QLatin1String(tools::kErrorLog), {});
    if (m_list.isEmpty())
        return false;
    m_list.number();
    writeListFile(work + QLatin1String(kListFileName), m_list.records());

    m_view = RunView{};
    m_report.clear();
    m_priorityEntry = 0;
    m_pendingPriority = true;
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
    return true;
}

bool EncodingRun::toutCompresser() {
    const TaskStart start =
        prepareTaskStart(m_list, m_setup.workDir, m_setup.context(), m_setup.preview);
    if (!start.ready) {
        if (!start.error.isEmpty())
            emit failed(start.error);
        return false;
    }
    m_view.outputName = start.outputName;
    m_dvd = start.dvd;
    // CompresserFichier: the launcher runs the script on its own; nobody waits for it.
    const QString launcher = m_setup.workDir + QLatin1String(tools::kLauncher);
    if (!QProcess::startDetached(launcher, start.launcherArgs, m_setup.workDir)) {
        // Said at once rather than leaving a run that never moves; the task stays first.
        emit failed(QStringLiteral("Unable to start ") + launcher +
                    QStringLiteral(".\nEncoding stopped."));
        return false;
    }
    m_list.takeFirst(m_setup.preview);
    return true;
}

void EncodingRun::readEncoderValues() {
    if (auto pos = m_store.readInteger(kRoot, QLatin1String(tools::kPosValue)))
        m_view.position = int(qMin<quint32>(*pos, 1000000));
    if (auto speed = m_store.readInteger(kRoot, QLatin1String(tools::kSpeedValue)))
        m_view.panels[1] = m_setup.wording.speed + QStringLiteral(": %1 fps").arg(*speed);
    const auto size = m_store.readInteger(kRoot, QLatin1String(tools::kSizeValue));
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
}

void EncodingRun::pollTick() {
    if (!m_running)
        return;
    m_pollTimer.stop();
    readEncoderValues();
    if (m_pendingPriority)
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
    if (auto label = m_store.readString(kSettingsKey, QLatin1String(tools::kStepLabelValue))) {
        m_view.stepLabel = *label;
        m_view.fileLabel = m_setup.wording.whichFile + u' ' + m_view.outputName;
        m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStepLabelValue));
    }

    m_view.position = qMin(m_view.position, 10000);
    m_view.percent = overallHundredths(m_vieux, m_jeune, m_view.position) / 100;
    if (newJeune != m_jeune) {
        m_pendingPriority = true;
        m_vieux = m_jeune;
        m_jeune = newJeune;
        m_view.position = 0;
        m_view.percent = m_vieux;
    }
    if (newStep != m_step) {
        m_pendingPriority = true;
        m_step = newStep;
        if (m_step == 5) {
            m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStateValue));
            m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStepValue));
            if (!m_list.isEmpty()) {
                toutCompresser();
                m_step = 0;
            } else {
                m_pollTimer.stop();
                m_estimateTimer.stop();
                QFile::remove(m_setup.workDir + QLatin1String(kListFileName));
                if (m_shutdownAtEnd && !m_setup.preview) {
                    m_running = false;
                    emit shutdownRequested();
                    return;
                }
                m_view.percent = 0;
                close(false);
                return;
            }
        }
    }
    refreshTexts();
    emit changed();
    m_pollTimer.start();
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
    if (!m_running)
        return;
    m_pollTimer.stop();
    m_estimateTimer.stop();
    readEncoderValues();
    // A process may start the next line while the first round ends the others.
    for (int round = 0; round < 3; ++round)
        endProcesses(runProcesses(m_setup.workDir));
    m_view.percent = 0;
    close(true);
}

void EncodingRun::close(bool stopped) {
    m_running = false;
    m_pollTimer.stop();
    m_estimateTimer.stop();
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
