// TForm1's tools that work on files rather than settings: the subtitles, the sync correction,
// playing an encoded file upright and the preview.

#include "app/ApplyLanguage.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/StreamChooser.h"
#include "pipeline/EncodingRun.h"
#include "pipeline/Playback.h"
#include "pipeline/ResyncScript.h"
#include "pipeline/SyncCorrection.h"
#include "task/SourceAnalysis.h"
#include "task/SubtitleButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace vireo {

namespace {
// The encoded-file dialog of the sync correction and of the play button, titled by what it is
// for.
QString askEncodedFile(QWidget* window, const QString& title) {
    QString filter = dialogText(window, "OpenDialog3.Filter", QString());
    if (filter.isEmpty())
        filter = QStringLiteral("AVI file|*.avi");
    return QFileDialog::getOpenFileName(window, title, QString(), qtFileFilter(filter));
}

// The language files have no title of their own for the sync correction's dialog: the button's
// caption says what the chosen file is for, its hint when a file leaves the caption empty.
QString resyncDialogTitle(const QWidget* window) {
    const auto* button = window->findChild<QPushButton*>(QStringLiteral("dxButton12"));
    if (!button)
        return QStringLiteral("Corriger la synchro Son/Video");
    return button->text().isEmpty() ? button->toolTip() : button->text();
}
} // namespace

void TForm1::browseSubtitles() {
    switch (subtitleButtonPressed(m_task)) {
    case SubtitleOffer::DvdStreams:
        if (m_streams) {
            setEnabled(false);
            m_streams->offerSubtitles(m_task.subtitleChoices);
        }
        return;
    case SubtitleOffer::Nothing:
        return;
    case SubtitleOffer::FileDialog:
        break;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, m_texts.Lang_ChooseSubtitles, QFileInfo(m_task.sourceField).absolutePath(),
        qtFileFilter(dialogText(this, "OpenDialog5.Filter",
                                QStringLiteral("Subtitle file|*.sub;*.srt;*.mds"))));
    if (path.isEmpty()) {
        subtitleDialogCancelled(m_task);
        return;
    }
    if (!chooseSubtitleFile(m_task, path))
        ask(QStringLiteral("Vireo"),
            QStringLiteral("This subtitle file's path cannot be kept in a task: ") + path, false);
    m_task.notifyChanged();
}

void TForm1::browseFileToResync() {
    const QString path = askEncodedFile(this, resyncDialogTitle(this));
    if (!path.isEmpty())
        correctSync(path);
}

void TForm1::correctSync(const QString& encodedFile) {
    if (!vireo::correctSync(m_workDir, encodedFile)) {
        ask(QStringLiteral("Vireo"),
            QStringLiteral("Cannot write ") + m_workDir + QLatin1String(kResyncScriptName), false);
        return;
    }
    ask(QStringLiteral("Vireo"), m_texts.OperationDoneSuccessfully, false);
}

void TForm1::browseFileToPlay() {
    const QString path = askEncodedFile(this, dialogText(this, "OpenDialog3.Title", QString()));
    if (!path.isEmpty())
        playEncodedFile(path);
}

void TForm1::playEncodedFile(const QString& encodedFile) {
    startPlayer(m_workDir, m_settings.orientation(), encodedFile);
}

void TForm1::preview() {
    if ((m_run && m_run->isRunning()) || analysing() || m_preview.active())
        return;
    // The preview is written under the output's own name: a finished encode there would be
    // replaced by ten seconds, so the user says first whether that is wanted.
    const QString played = previewFileToPlay(m_task.outputField, m_settings.device());
    if (!played.isEmpty() &&
        !ask(QStringLiteral("Vireo"),
             QStringLiteral("%1\n\nThe preview is written under this name and replaces it. "
                            "Go on?")
                 .arg(QDir::toNativeSeparators(played)),
             true))
        return;
    switch (m_preview.begin(m_task, m_list, m_workDir, previewDraw)) {
    case Preview::Start::Queued:
        break;
    case Preview::Start::EmptyField:
        ask(QStringLiteral("Vireo"), m_texts.Lang_EmptyField, false);
        return;
    case Preview::Start::NotStorable:
        ask(QStringLiteral("Vireo"), notStorableText(m_task.sourceField), false);
        return;
    }
    m_log.deb(QStringLiteral("dxButton16 : ") + m_preview.record().toLine());
    // Preview mode: the shutdown option cannot be ticked, and a ticked one does not count.
    if (m_progress)
        m_progress->setPreview(true);
    if (!startRun(true)) {
        if (m_progress)
            m_progress->setPreview(false);
        m_preview.end(m_task, m_list);
        refreshTaskView();
    }
}

void TForm1::finishPreview() {
    if (!m_preview.active())
        return;
    if (m_progress)
        m_progress->setPreview(false);
    m_preview.end(m_task, m_list);
    refreshTaskView();
    setEnabled(true);
    m_task.notifyChanged();
    const QString played = previewFileToPlay(m_task.outputField, m_settings.device());
    if (!played.isEmpty())
        startPlayer(m_workDir, m_settings.orientation(), played);
}

} // namespace vireo
