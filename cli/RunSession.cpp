#include "cli/RunSession.h"
#include "cli/CommandLine.h"

#include "cli/OptionValues.h"
#include "cli/ProgressLine.h"
#include "pipeline/EncodingRun.h"
#include "pipeline/EncodingScript.h"
#include "pipeline/InterruptedList.h"
#include "pipeline/RunMemory.h"
#include "pipeline/TaskStart.h"
#include "platform/AtomicFile.h"
#include "platform/InstanceLock.h"
#include "platform/RunLock.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "resources/EmbeddedResources.h"
#include "settings/DeviceCatalogue.h"
#include "settings/DeviceChoice.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "task/OutputCheck.h"
#include "task/SourceHandOver.h"
#include "vocabulary/ToolContract.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace vireo::cli {

namespace {

volatile std::sig_atomic_t g_stopAsked = 0;
void askStop(int) {
    g_stopAsked = 1;
}
void ignoreSignal(int) {}

// The file a task leaves behind: re-mux devices keep the "_.avi" copy only.
QString finalOutput(const TaskRecord& record, const EncodeContext& context) {
    const QString fich = outputPathOf(record);
    return isRemuxDevice(context.device) ? remuxedPath(fich) : fich;
}

void refuseOverInterruptedList(const QString& workDir) {
    std::fprintf(stderr,
                 "vireo-cli: an interrupted run left %d task(s) in %s; `vireo-cli resume` "
                 "finishes them, --discard-interrupted drops them.\n",
                 interruptedTaskCount(workDir), interruptedListPath(workDir).toUtf8().constData());
}

// The device of a terminal user who never chose one.
constexpr char kTerminalDefaultDevice[] = "PDA";

} // namespace

RunSession::RunSession() : m_store(std::make_unique<ValueStore>()) {}
RunSession::~RunSession() = default;

void RunSession::takeSwitchOptions(CommandLine& cl) {
    takeDeviceOptions(cl);
    m_orientation = takeChecked(cl, QStringLiteral("--orientation"), orientationValue);
    m_fps = takeChecked(cl, QStringLiteral("--fps"), fpsValue);
    m_switchesOn = cl.takeList(QStringLiteral("--switch"));
    m_switchesOff = cl.takeList(QStringLiteral("--no-switch"));
    if (const auto progress = cl.takeValue(QStringLiteral("--progress"))) {
        if (*progress == u"json")
            m_progressMode = ProgressMode::Json;
        else
            cl.fail(QStringLiteral("--progress takes json, not \"%1\"").arg(*progress));
    }
    if (cl.takeFlag(QStringLiteral("--quiet"))) {
        // Either would leave the other's reader without what it expects on standard output.
        if (m_progressMode)
            cl.fail(QStringLiteral("--quiet and --progress=json exclude each other"));
        m_progressMode = ProgressMode::Quiet;
    }
    sayOnStandardError(m_progressMode == ProgressMode::Json);
    for (const QString& key : m_switchesOn + m_switchesOff)
        if (!switchFromFileKey(key))
            cl.fail(QStringLiteral("unknown switch key: ") + key);
}

void RunSession::takeDeviceOptions(CommandLine& cl) {
    m_device = takeChecked(cl, QStringLiteral("--device"), deviceValue);
    m_settingsFile = cl.takeValue(QStringLiteral("--settings"));
    if (m_settingsFile) {
        // Taken before the working directory becomes the current one.
        // Looked into only when it is a file that can be read: a named pipe would hold the
        // command up until something wrote into it.
        const QFileInfo file(*m_settingsFile);
        if (!file.isFile())
            cl.fail(QStringLiteral("no settings file ") + *m_settingsFile);
        else if (!file.isReadable())
            cl.fail(QStringLiteral("the settings file %1 cannot be read").arg(*m_settingsFile));
        else if (!holdsSettings(*m_settingsFile))
            cl.fail(*m_settingsFile + QStringLiteral(" holds no Vireo settings"));
        m_settingsFile = file.absoluteFilePath();
    }
}

void RunSession::takeDiscardOption(CommandLine& cl) {
    m_discardInterrupted = cl.takeFlag(QStringLiteral("--discard-interrupted"));
}

bool RunSession::clearWayForNewList() {
    if (!hasInterruptedList(m_workDir))
        return true;
    if (!m_discardInterrupted) {
        refuseOverInterruptedList(m_workDir);
        m_exitCode = 1;
        return false;
    }
    const int tasks = interruptedTaskCount(m_workDir);
    if (const std::optional<QString> error = discardInterruptedList(m_workDir)) {
        printError(*error);
        m_exitCode = 1;
        return false;
    }
    say(QStringLiteral("Discarded the interrupted list %1 (%2 task%3).")
            .arg(interruptedListPath(m_workDir))
            .arg(tasks)
            .arg(tasks == 1 ? "" : "s"));
    return true;
}

bool RunSession::openWorkingDirectory() {
    m_workDir = TmpRep(*m_store);
    if (!makeWorkingDirectory(m_workDir)) {
        std::fprintf(stderr, "vireo-cli: cannot make the working directory %s\n",
                     m_workDir.toUtf8().constData());
        m_exitCode = 1;
        return false;
    }
    // The lock lives in the working directory and is taken before a tool is written there, so
    // a run never replaces the tools of another run using the same folder.
    m_lock = std::make_unique<InstanceLock>(m_workDir);
    if (!m_lock->acquired()) {
        if (m_lock->heldByAnother())
            std::fprintf(stderr, "vireo-cli: Vireo is already running.\n");
        else
            std::fprintf(stderr, "vireo-cli: cannot lock the working directory: %s\n",
                         m_lock->error().toUtf8().constData());
        m_exitCode = 1;
        return false;
    }
    // A run whose owner was killed still uses the tools; writing them again would pull them away
    // from under it.
    if (runStillWorking(m_workDir)) {
        printError(runStillWorkingMessage(m_workDir));
        m_exitCode = 1;
        return false;
    }
    initEmbeddedFiles();
    const EmbeddedFiles files = embeddedResources();
    const ExtractionResult extracted = extraireFichiers(m_workDir, files);
    if (!extracted.ok || !extractionSucceeded(m_workDir, files)) {
        std::fprintf(stderr, "vireo-cli: cannot prepare the working directory %s: %s\n",
                     m_workDir.toUtf8().constData(), extracted.error.toUtf8().constData());
        m_exitCode = 1;
        return false;
    }
    QDir::setCurrent(m_workDir);
    return true;
}

bool RunSession::prepare() {
    if (!openWorkingDirectory())
        return false;
    // As the GUI has them right after start-up ...
    restoreStoredSettings(m_device.has_value());
    // ... then the settings file, then the flags.
    if (m_settingsFile)
        ReadConfig(m_settings, *m_settingsFile);
    if (!chooseDeviceAndOrientation(m_device))
        return false;
    applySwitchFlags();
    announceDevice();
    return true;
}

void RunSession::restoreStoredSettings(bool anotherDeviceFollows) {
    RestoreConfig(m_settings, *m_store);
    // Each run starts afresh: a device named now gets its own presets, not what the last run's
    // device left on the sliders (a wide device's brightness 0 would carry over to the next).
    if (anotherDeviceFollows)
        return;
    // The windows' built-in Archos is for a person who is shown the device chooser at once; a
    // terminal user who never chose gets the plainest device. Not saved: it was nobody's choice.
    if (!m_store->valueExists(kSettingsKey, storeNames::kDevice))
        m_settings.setDevice(QLatin1String(kTerminalDefaultDevice));
    m_settings.applyDeviceUpdate();
}

void RunSession::announceDevice() const {
    if (m_progressMode == ProgressMode::Quiet)
        return;
    const QString& orientation = m_settings.orientation();
    QString line = QStringLiteral("Device: ") + m_settings.device();
    if (deviceInfo(m_settings.device()).rotating && orientation != u"Normal")
        line += orientation == u"Droite" ? QStringLiteral(", turned right")
                                         : QStringLiteral(", turned left");
    say(line);
}

bool RunSession::chooseDeviceAndOrientation(const std::optional<QString>& device) {
    std::optional<QString> error;
    if (device)
        error = chooseDevice(m_settings, *m_store, *device);
    // Only a device that turns has an orientation to choose; the others stay upright.
    if (m_orientation && *m_orientation != u"Normal" && !error &&
        !deviceInfo(m_settings.device()).rotating) {
        std::fprintf(stderr,
                     "vireo-cli: --orientation: %s does not turn (only PDA, VGA (e800), "
                     "Smartphone and Tungsten T3 do)\n",
                     m_settings.device().toUtf8().constData());
        m_exitCode = kUsageError;
        return false;
    }
    if (m_orientation && !error)
        error = chooseOrientation(m_settings, *m_store, *m_orientation);
    if (error) {
        std::fprintf(stderr, "vireo-cli: %s\n", error->toUtf8().constData());
        m_exitCode = 1;
        return false;
    }
    return true;
}

bool RunSession::prepareForNewTask() {
    if (!openWorkingDirectory())
        return false;
    std::optional<QString> device = m_device;
    if (m_settingsFile && !device) {
        SettingsModel file;
        ReadConfig(file, *m_settingsFile);
        device = file.device();
    }
    restoreStoredSettings(device.has_value());

    // The device's presets first, so that the settings file's positions survive them.
    if (!chooseDeviceAndOrientation(device))
        return false;
    if (m_settingsFile) {
        const QString chosen = m_settings.device();
        const QString orientation = m_settings.orientation();
        ReadConfig(m_settings, *m_settingsFile);
        m_settings.setDevice(chosen);
        if (m_orientation)
            m_settings.setOrientation(orientation);
    }
    announceDevice();
    return true;
}

void RunSession::applySwitchFlags() {
    for (const QString& key : m_switchesOn)
        m_settings.setSwitch(*switchFromFileKey(key), true);
    for (const QString& key : m_switchesOff)
        m_settings.setSwitch(*switchFromFileKey(key), false);
    if (m_fps)
        m_settings.setFramerate(*m_fps);
}

int RunSession::encode(TaskList& list, bool resuming, const QStringList& keptFiles) {
    // A resume encodes as the interrupted run did (two passes stay two passes) unless this
    // command says otherwise.
    const bool switchesGiven = !m_switchesOn.isEmpty() || !m_switchesOff.isEmpty();
    if (resuming && !switchesGiven) {
        const RunSwitches recalled = recalledRunSwitches(m_workDir);
        if (!recalled.on.isEmpty() || !recalled.off.isEmpty()) {
            m_switchesOn = recalled.on;
            m_switchesOff = recalled.off;
            // Only keys this program wrote, and still knows, are taken.
            m_switchesOn.removeIf([](const QString& key) { return !switchFromFileKey(key); });
            m_switchesOff.removeIf([](const QString& key) { return !switchFromFileKey(key); });
            applySwitchFlags();
            QStringList said;
            for (const QString& key : m_switchesOn)
                said << QStringLiteral("--switch ") + key;
            for (const QString& key : m_switchesOff)
                said << QStringLiteral("--no-switch ") + key;
            if (!said.isEmpty())
                say(QStringLiteral("Switches of the interrupted run: ") + said.join(u' '));
        }
    }
    const EncodeContext context = m_settings.toEncodeContext();
    QStringList encoded, outputs;
    const QList<TaskRecord> tasks = list.records();
    for (const TaskRecord& r : tasks) {
        encoded << outputPathOf(r);
        outputs << finalOutput(r, context);
    }

    RunSetup setup;
    setup.workDir = m_workDir;
    setup.context = [this] { return m_settings.toEncodeContext(); };
    setup.resumesInterruptedList = resuming;
    setup.beforeTask = handOverSourceFacts;
    // An encoder that ended well may still have left a file without picture or sound, or cut
    // short (a killed engine): the run looks at it once, as the task ends.
    setup.outputCheck = outputProblem;
    setup.keptFiles = keptFiles;
    if (m_settingsFile)
        setup.keptFiles << *m_settingsFile; // read by this very command
    EncodingRun run(*m_store, list, setup);
    ProgressLine progress(m_progressMode.value_or(isatty(STDOUT_FILENO) ? ProgressMode::Terminal
                                                                        : ProgressMode::Plain));
    // What the run found lacking in task i's file as the task ended.
    auto problemOf = [&](qsizetype i) { return run.outputProblems().value(i); };
    // Whether task i's file is whole: it did not break off, no step of it failed (an encoder
    // that gave up on a full disk may leave a file that looks nearly whole, without its index),
    // and it is what was asked for.
    auto isWhole = [&](qsizetype i) {
        return !run.failedTasks().contains(int(i) + 1) && run.complaints().value(i).isEmpty() &&
               QFileInfo(outputs[i]).isFile() && !problemOf(i);
    };
    // Every task before task N (from 1) has ended, also those that ended between two looks at
    // the run, or before the first.
    int endedTasks = 0;
    auto endTasksBefore = [&](int task) {
        for (; endedTasks + 1 < task && endedTasks < outputs.size(); ++endedTasks)
            progress.taskEnded(endedTasks + 1, outputs[endedTasks], isWhole(endedTasks));
    };
    // The bar drops back to 0 when the run closes; that last state says nothing worth showing.
    QObject::connect(&run, &EncodingRun::changed, [&] {
        if (!run.isRunning())
            return;
        RunView shown = run.view();
        endTasksBefore(shown.task);
        // Named by the file the task leaves (a re-muxing device's "_.avi" copy), as its end line
        // and its outcome name it.
        if (shown.task >= 1 && shown.task <= outputs.size())
            shown.outputPath = outputs[shown.task - 1];
        progress.show(shown);
    });
    // A task that cannot start ends the run: on a terminal nobody is there to press stop.
    QObject::connect(&run, &EncodingRun::failed, [&](const QString& message) {
        progress.finish();
        std::fprintf(stderr, "vireo-cli: %s\n", message.toUtf8().constData());
        QTimer::singleShot(0, &run, [&run] { run.stop(); });
    });
    QObject::connect(&run, &EncodingRun::taskFailed, [&](const QString&, const QString& reason) {
        progress.finish();
        std::fprintf(stderr, "vireo-cli: %s\n", reason.toUtf8().constData());
    });
    bool stopped = false;
    QObject::connect(&run, &EncodingRun::finished, [&](bool wasStopped) {
        stopped = wasStopped;
        if (!stopped) {
            endTasksBefore(int(outputs.size()) + 1);
            progress.runEnded();
        } else if (const qsizetype at = encoded.indexOf(run.interruptedOutput()); at >= 0) {
            // The tasks before the stopped one end with their lines, and the stopped one with
            // its own: a reader of JSON lines learns that its file was not written.
            endTasksBefore(int(at) + 1);
            if (endedTasks == at) {
                progress.taskEnded(int(at) + 1, outputs[at], false);
                ++endedTasks;
            }
        }
        QCoreApplication::quit();
    });

    // Ctrl-C is the stop button.
    g_stopAsked = 0;
    std::signal(SIGINT, askStop);
    std::signal(SIGTERM, askStop);
    // A closed terminal stops the run as Ctrl-C does, rather than leave its encoder unowned; a
    // reader that went away (`| head`) only loses the lines.
    std::signal(SIGHUP, askStop);
    // A handler, not SIG_IGN: an ignored signal would stay ignored in the programs the run starts.
    std::signal(SIGPIPE, ignoreSignal);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, [&] {
        if (g_stopAsked && run.isRunning())
            run.stop();
    });
    stopWatch.start(100);

    switch (run.encodeAll()) {
    case RunStart::Started:
        // Beside the list the run keeps, for its resume (the run forgets both when it ends).
        if (!resuming && run.isRunning())
            rememberRunSwitches(m_workDir, {m_switchesOn, m_switchesOff});
        break;
    case RunStart::NothingToEncode:
        say(QStringLiteral("Nothing to encode."));
        return 0;
    case RunStart::InterruptedListInTheWay:
        refuseOverInterruptedList(m_workDir);
        return 1;
    }
    if (run.isRunning())
        QCoreApplication::exec();
    stopWatch.stop();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    progress.finish();

    writeLinesAtomically(m_workDir + QStringLiteral("Log.txt"), run.endReport());
    if (stopped)
        say(QStringLiteral("Encoding stopped; the tasks left are kept in ") + m_workDir +
            QLatin1String(kListFileName));
    int missing = 0;
    const QStringList& complaints = run.complaints();
    // A stop leaves the tasks after the stopped one as they were: whatever file stands at their
    // output (their very source, or an older file) is none of theirs.
    const qsizetype reached =
        stopped ? qMin<qsizetype>(run.view().task, outputs.size()) : outputs.size();
    for (qsizetype i = 0; i < reached; ++i) {
        // A task that broke off or was stopped may have left part of a file: no written output.
        const bool brokenOff = run.failedTasks().contains(int(i) + 1);
        const bool interrupted = stopped && run.interruptedOutput() == encoded[i];
        // The encoded file of a container step outlives it only when the step failed (a task
        // that broke off or was passed over has its own reason, and its "encoded file" may be
        // a fragment, or the very source).
        const bool containerFailed = !interrupted && !brokenOff && outputs[i] != encoded[i] &&
                                     QFileInfo(encoded[i]).isFile();
        // A file with a problem stays for a look, and the task failed.
        const std::optional<QString> problem =
            !brokenOff && !interrupted && !containerFailed && QFileInfo(outputs[i]).isFile()
                ? problemOf(i)
                : std::nullopt;
        const bool written = !interrupted && !containerFailed && isWhole(i);
        const QString& complaint = complaints.value(i);
        // The encoder's reason is the cause also when a container step ran after it.
        const bool complained = !written && !interrupted && !complaint.isEmpty();
        QString line = (written                              ? QStringLiteral("Written: ")
                        : brokenOff || problem || complained ? QStringLiteral("Failed: ")
                        : interrupted                        ? QStringLiteral("Stopped: ")
                                                             : QStringLiteral("Missing: ")) +
                       outputs[i];
        // What the file lacks, then why when the encoder said so (a full disk, say).
        if (problem)
            line += QStringLiteral(" (") + *problem + u')' +
                    (complained ? QStringLiteral(": ") + complaint : QString());
        else if (complained)
            line += QStringLiteral(" (") + complaint + u')';
        if (containerFailed) {
            // What the encoder left may itself be a fragment (a disk that filled during the
            // encoding): kept for a look, but not called the encoded film.
            const std::optional<QString> left =
                outputProblem(encoded[i], tasks[i], !context.switches[Switch::NoAudio]);
            line += left ? QStringLiteral(" (the AVI container step failed; the encoder's file "
                                          "is kept, but it is not whole (") +
                               *left + QStringLiteral("): ") + encoded[i] + u')'
                         : QStringLiteral(" (the AVI container step failed; the encoded file is "
                                          "kept: ") +
                               encoded[i] + u')';
        }
        say(line);
        missing += written ? 0 : 1;
    }
    for (qsizetype i = reached; i < outputs.size(); ++i)
        say(QStringLiteral("Left for resume: ") + outputs[i]);
    say(QStringLiteral("Report: ") + m_workDir + QStringLiteral("Log.txt"));
    return missing == 0 && !stopped ? 0 : 1;
}

} // namespace vireo::cli
