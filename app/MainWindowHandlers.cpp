// TForm1's handlers: each asks its dialog, then calls the one core function that does the work.

#include "app/ApplyLanguage.h"
#include "app/EndWindow.h"
#include "app/MainWindow.h"
#include "app/PowerOff.h"
#include "app/ProgressWindow.h"
#include "app/StreamChooser.h"
#include "app/WindowQuestions.h"
#include "pipeline/EncodingRun.h"
#include "pipeline/InterruptedList.h"
#include "platform/FreeSpace.h"
#include "settings/DeviceChoice.h"
#include "settings/SettingsFile.h"
#include "task/OutputCheck.h"
#include "task/SourceAnalysis.h"
#include "task/SourceCheck.h"
#include "task/SourceHandOver.h"
#include "task/SourceSelection.h"
#include "vocabulary/FieldHelpers.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace vireo {

namespace {

// The checks word their findings to follow "vireo-cli: " on a terminal; a message box shows
// each as a sentence of its own.
QString asSentences(const QStringList& findings) {
    QStringList sentences;
    for (QString sentence : findings) {
        if (sentence.isEmpty())
            continue;
        sentence[0] = sentence[0].toUpper();
        if (!sentence.endsWith(u'.'))
            sentence += u'.';
        sentences << sentence;
    }
    return sentences.join(u'\n');
}

constexpr char kSourcePatterns[] =
    "*.avi *.mp4 *.3gp *.divx *.mpg *.mpeg *.qt *.mov *.ty *_1.vob *.ogm *.mkv *.dv *.m1v *.m2v "
    "*.dat *.mpe *.ts *.m2ts *.webm *.wmv *.asf *.flv";

// The language's description of the source files over the program's own extension list: the
// language files' lists know none of today's containers.
QString sourceFilter(const QWidget* window) {
    const QString filter = dialogText(window, "OpenDialog1.Filter", QString());
    QString description = filter.section(u'|', 0, 0).trimmed();
    if (description.isEmpty())
        description = QStringLiteral("Video file");
    return description + QStringLiteral(" (") + QLatin1String(kSourcePatterns) +
           QStringLiteral(");;All files (*)");
}

} // namespace

// ---- Source and output ----------------------------------------------------------------------

void TForm1::browseSources() {
    m_log.deb(QStringLiteral("Button1 : begin"));
    // The folder of the current source; before any, the user's home, not the program's own
    // working folder (the current directory).
    const QString folder = m_task.sourceField.isEmpty()
                               ? QDir::homePath()
                               : QFileInfo(m_task.sourceField).absolutePath();
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QString(), folder, sourceFilter(this));
    chooseSources(files);
}

void TForm1::startAnalysis(std::function<void()> work) {
    // The model belongs to the analysis thread until it ends: nothing on this side reads it,
    // and its signals wait.
    m_task.blockSignals(true);
    m_settings.blockSignals(true);
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_analysis = QThread::create([this, work = std::move(work)] {
        if (analysisGate)
            analysisGate();
        work();
    });
    connect(m_analysis, &QThread::finished, this, &TForm1::analysisEnded);
    m_analysis->start();
}

void TForm1::analysisEnded() {
    m_analysis->deleteLater();
    m_analysis = nullptr;
    m_task.blockSignals(false);
    m_settings.blockSignals(false);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_task.refreshEstimate(); // its signal was held while the analysis ran
    refresh();
    const auto after = std::move(m_afterAnalysis);
    m_afterAnalysis.clear();
    for (const auto& step : after)
        step();
    emit analysisFinished();
}

void TForm1::chooseSources(const QStringList& files) {
    if (files.isEmpty() || analysing())
        return;
    auto questions = std::make_shared<WindowQuestions>(*this);
    auto choice = std::make_shared<SourceChoice>();
    auto problems = std::make_shared<QStringList>();
    m_afterAnalysis << [this, questions, choice, problems] {
        m_log.deb(QStringLiteral("Button1 : end"));
        if (!problems->isEmpty()) {
            ask(QStringLiteral("Vireo"),
                QLatin1String(kCannotOpenSource) + QStringLiteral("\n\n") + problems->join(u'\n'),
                false);
            return;
        }
        if (!choice->opened) {
            if (!choice->error.isEmpty())
                ask(QStringLiteral("Vireo"), choice->error, false);
            ask(QStringLiteral("Vireo"), QLatin1String(kCannotOpenSource), false);
            return;
        }
        if (questions->audioChoiceAsked() && m_streams) {
            setEnabled(false);
            m_streams->offerAudio(m_task.audioChoices);
        }
    };
    const QString workDir = m_workDir;
    startAnalysis([this, files, workDir, questions, choice, problems] {
        // A file that holds no video is refused before it becomes the next task.
        *problems = checkSources(files);
        if (!problems->isEmpty())
            return;
        // The device's presets first, as the analysis fits the source to them; only now, so
        // that a cancelled dialog or a refused file leaves the current source's settings be.
        m_settings.applyDeviceUpdate();
        *choice = vireo::chooseSources(m_task, files, workDir, *questions);
    });
}

void TForm1::browseOutput() {
    const QString proposed = fileNameOf(m_task.outputField);
    // The folder last chosen here; else the proposed output's, beside the source; else home.
    QString folder = m_task.outputFolder;
    if (folder.isEmpty())
        folder = m_task.outputField.isEmpty() ? QDir::homePath()
                                              : QFileInfo(m_task.outputField).absolutePath();
    QFileDialog dialog(this, dialogText(this, "SaveDialog1.Title", QString()), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("avi"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the analysis warns in its own words
    dialog.selectFile(proposed);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chooseOutput(dialog.selectedFiles().first());
}

void TForm1::chooseOutput(const QString& path) {
    if (path.isEmpty())
        return;
    WindowQuestions questions(*this);
    vireo::chooseOutput(m_task, path, questions);
    m_task.notifyChanged();
}

// ---- The task list --------------------------------------------------------------------------

void TForm1::addToList() {
    if (m_task.sourceField.size() > 0 && m_task.outputField.size() > 0 &&
        m_taskPanel.height < 200 && !m_taskPanel.moving()) {
        m_taskPanel.unfold();
        m_taskPanelTimer->start();
    }
    // An output that cannot be written, or that would overwrite a source, is never queued (nor,
    // below, one that would destroy a file of a queued task).
    if (!m_task.sourceField.isEmpty() && !m_task.outputField.isEmpty())
        if (const QStringList problems = checkOutputs(m_task, m_workDir); !problems.isEmpty()) {
            ask(QStringLiteral("Vireo"), asSentences(problems), false);
            return;
        }
    const AddOutcome outcome = m_task.addTo(m_list, freeSpaceMb);
    switch (outcome.result) {
    case AddOutcome::Result::Added:
        break;
    case AddOutcome::Result::EmptyField:
        ask(QStringLiteral("Vireo"), m_texts.Lang_EmptyField, false);
        break;
    case AddOutcome::Result::NotEnoughSpace:
        ask(QStringLiteral("Vireo"),
            m_texts.Lang_notEnoughFreeSpace + u'\n' + m_texts.Lang_FreeSpace +
                QStringLiteral(" : %1 Mo\n").arg(outcome.freeMb) + m_texts.Lang_NeededSpace +
                QStringLiteral(" : %1 Mo").arg(outcome.neededMb),
            false);
        break;
    case AddOutcome::Result::Conflict:
        ask(QStringLiteral("Vireo"), asSentences(outcome.conflicts), false);
        break;
    case AddOutcome::Result::NotStorable:
        ask(QStringLiteral("Vireo"), notStorableText(outcome.badPath), false);
        break;
    }
    refreshTaskView(ListBox4->count() < m_list.size() ? m_list.size() - 1 : -1);
    m_task.notifyChanged();
}

void TForm1::removeLine() {
    const int row = ListBox4->currentRow();
    if (row < 0)
        return;
    refreshTaskView(m_list.removeLine(row));
}

void TForm1::resetList() {
    m_list.reset();
    refreshTaskView();
}

void TForm1::browseListToOpen() {
    const QString path = QFileDialog::getOpenFileName(
        this, dialogText(this, "OpenDialog2.Title", QString()), QString(),
        qtFileFilter(
            dialogText(this, "OpenDialog2.Filter", QStringLiteral("Vireo task list|*.vireo"))));
    if (!path.isEmpty())
        loadListFile(path);
}

void TForm1::loadListFile(const QString& path) {
    const ListLoadResult loaded = readListFile(path);
    if (!loaded.opened) {
        ask(QStringLiteral("Vireo"), QStringLiteral("Cannot read ") + path, false);
        return;
    }
    m_list.replace(loaded.records);
    if (!m_userListFiles.contains(path))
        m_userListFiles << path;
    refreshTaskView();
    if (!loaded.rejectedLines.isEmpty())
        ask(QStringLiteral("Vireo"), m_texts.Lang_ListLinesLeftOut.arg(loaded.rejectedLines.size()),
            false);
}

void TForm1::browseListToSave() {
    QFileDialog dialog(this, dialogText(this, "SaveDialog2.Title", QString()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFileFilter(
        dialogText(this, "SaveDialog2.Filter", QStringLiteral("Vireo task list|*.vireo"))));
    dialog.setDefaultSuffix(QStringLiteral("vireo"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString proposed = dialogText(this, "SaveDialog2.FileName", QString());
    dialog.selectFile(proposed.isEmpty() ? QStringLiteral("Vireo_tasks.vireo") : proposed);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveListFile(dialog.selectedFiles().first());
}

bool TForm1::saveListFile(const QString& path) {
    if (QFileInfo::exists(path)) {
        QString text = m_texts.Lang_ExistingFile;
        if (!ask(QStringLiteral("Vireo"), text.replace(u'\r', u'\n'), true))
            return false;
    }
    if (writeListFile(path, m_list.records())) {
        if (!m_userListFiles.contains(path))
            m_userListFiles << path;
        return true;
    }
    ask(QStringLiteral("Vireo"), QStringLiteral("Cannot write ") + path, false);
    return false;
}

// ---- Settings, device, orientation ----------------------------------------------------------

void TForm1::browseSettingsToOpen() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral(" Open settings"), QString(),
                                     QStringLiteral("Vireo settings (*.vrx)"));
    if (!path.isEmpty())
        openSettingsFile(path);
}

void TForm1::openSettingsFile(const QString& path) {
    ReadConfig(m_settings, path);
    m_task.notifyChanged();
}

void TForm1::browseSettingsToSave() {
    QFileDialog dialog(this, QStringLiteral("Save Vireo settings"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Settings Vireo (*.vrx)"));
    dialog.setDefaultSuffix(QStringLiteral("vrx"));
    dialog.selectFile(QStringLiteral("Settings_Vireo.vrx"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveSettingsFile(dialog.selectedFiles().first());
}

bool TForm1::saveSettingsFile(const QString& path) {
    if (writeSettingsFile(m_settings, withSettingsExtension(path)))
        return true;
    ask(QStringLiteral("Vireo"), QStringLiteral("Cannot write ") + path, false);
    return false;
}

void TForm1::chooseDevice(const QString& device) {
    if (const std::optional<QString> error = m_task.chooseDevice(m_store, device))
        ask(QStringLiteral("Vireo"), *error, false);
    m_task.notifyChanged();
}

void TForm1::orientationClicked() {
    if (const std::optional<QString> error =
            chooseOrientation(m_settings, m_store, nextOrientation(m_settings.orientation())))
        ask(QStringLiteral("Vireo"), *error, false);
    refresh();
}

// ---- Runs -----------------------------------------------------------------------------------

void TForm1::directEncode() {
    if (m_task.sourceField.isEmpty() || m_task.outputField.isEmpty()) {
        ask(QStringLiteral("Vireo"), m_texts.Lang_EmptyField, false);
        return;
    }
    m_list.reset();
    refreshTaskView();
    addToList();
    encodeAll();
}

// The refusal of a path that a task record would read back as another.
QString TForm1::notStorableText(const QString& path) {
    return QStringLiteral("This path cannot be kept in a task (it holds a line break, _comma_, "
                          "_ptvirg_ or _minus_, or _comma, _ptvirg or _minus just before a "
                          "comma, semicolon or hyphen): ") +
           path;
}

void TForm1::encodeAll() {
    startRun(false);
}

bool TForm1::startRun(bool preview) {
    if (m_run && m_run->isRunning())
        return false;
    RunSetup setup;
    setup.workDir = m_workDir;
    setup.context = [this] { return m_settings.toEncodeContext(); };
    setup.mainTitle = windowTitle();
    setup.preview = preview;
    setup.beforeTask = handOverSourceFacts;
    // A task whose file lacks its picture or sound, or was cut short, is not counted encoded.
    setup.outputCheck = outputProblem;
    setup.keptFiles = m_userListFiles;
    // The list in memory is the one the user kept: after the resume question or a stop it holds
    // what the interrupted run left, so its file may be rewritten (a preview puts it back).
    setup.resumesInterruptedList = true;
    if (m_progress)
        setup.wording = m_progress->wording();
    m_run = std::make_unique<EncodingRun>(m_store, m_list, setup);
    EncodingRun* run = m_run.get();
    connect(run, &EncodingRun::changed, this, [this] {
        if (!m_preview.active() && ListBox4->count() != m_list.size())
            refreshTaskView();
    });
    connect(run, &EncodingRun::failed, this, [this, run](const QString& text) {
        ask(QStringLiteral("Vireo"), text, false);
        // A task that cannot start ends the run, as the message says ("Encoding stopped."): the
        // windows come back, the task stays in the list. A preview's list comes back too.
        run->stop();
    });
    connect(run, &EncodingRun::finished, this, &TForm1::runEnded);
    if (m_progress)
        m_progress->follow(run);
    if (run->encodeAll() != RunStart::Started) {
        refreshTaskView();
        return false;
    }
    setEnabled(false);
    if (m_progress)
        m_progress->showForRun();
    refreshTaskView();
    return true;
}

void TForm1::runEnded(bool stopped) {
    if (m_preview.active()) {
        // A preview switches nothing off and reports nothing: the end window only hands over.
        if (m_progress)
            m_progress->hide();
        if (m_end)
            m_end->showAfterPreview();
        else
            finishPreview();
        emit runFinished(stopped);
        return;
    }
    // The end window counts the tasks really encoded: not a failed one (broken off, or given up
    // by the encoder while the run went on), nor those a stop left.
    const int tasks = m_run ? m_run->encodedTaskCount() : 0;
    const QStringList report = m_run ? m_run->endReport() : QStringList();
    QStringList notEncoded = m_run ? m_run->notEncoded() : QStringList();
    const bool shutdown = !stopped && m_progress && m_progress->shutdownTicked();
    if (m_progress)
        m_progress->hide();
    // After a stop the list file holds the interrupted task first: the list shown is that file,
    // so that the next "encode all" takes the interrupted task up again instead of dropping it.
    if (stopped && hasInterruptedList(m_workDir)) {
        const ListLoadResult left = readListFile(interruptedListPath(m_workDir));
        if (left.opened) {
            m_list.replace(left.records);
        }
        // What the stop left undone, so the count of the tasks encoded is not all it says.
        const QString interrupted = m_run ? m_run->interruptedOutput() : QString();
        if (!interrupted.isEmpty())
            notEncoded << QFileInfo(interrupted).fileName() +
                              QStringLiteral(": stopped; its file is not whole");
        if (const qsizetype waiting = m_list.size(); waiting > 0)
            notEncoded
                << QStringLiteral("%1 task(s) stay in the list for the next run").arg(waiting);
    }
    refreshTaskView();
    auto showEnd = [this, tasks, report, notEncoded] {
        if (m_end)
            m_end->showReport(tasks, report, notEncoded);
        else
            setEnabled(true);
    };
    notifyRunEnd(stopped, tasks);
    if (shutdown) {
        auto* countdown = new PowerOffCountdown(this);
        connect(countdown, &PowerOffCountdown::cancelled, this, showEnd);
        countdown->start();
    } else {
        showEnd();
    }
    emit runFinished(stopped);
}

void TForm1::notifyRunEnd(bool stopped, int tasks) {
    // A desktop notification where the desktop offers one; the window may be out of sight.
    const QString notifier = QStandardPaths::findExecutable(QStringLiteral("notify-send"));
    if (notifier.isEmpty() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QProcess::startDetached(notifier, {QStringLiteral("--app-name=Vireo"), QStringLiteral("Vireo"),
                                       stopped ? QStringLiteral("Encoding stopped.")
                                               : QStringLiteral("%1 task(s) encoded.").arg(tasks)});
}

// ---- Files dropped on the window ------------------------------------------------------------

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && isEnabled())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (takeDroppedFiles(event->mimeData()->urls()))
        event->acceptProposedAction();
}

bool TForm1::takeDroppedFiles(const QList<QUrl>& urls) {
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty() || !isEnabled())
        return false;
    // As the command line's argument: a settings file, a task list, else sources.
    const QString& first = files.first();
    if (first.contains(QLatin1String(".vrx")))
        openSettingsFile(first);
    else if (first.contains(QLatin1String(".vireo")))
        loadListFile(first);
    else
        chooseSources(files);
    return true;
}

} // namespace vireo
