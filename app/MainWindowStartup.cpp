// TForm1's creation, first activation and closing.

#include "app/DeviceChooser.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/SubtitleFont.h"
#include "lang/SubtitleCodePage.h"
#include "pipeline/EncodingRun.h"
#include "pipeline/InterruptedList.h"
#include "platform/InstanceLock.h"
#include "platform/RunLock.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "vocabulary/ToolContract.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace vireo {

void TForm1::FormCreate() {
    m_log.setFolder(m_workDir);
    m_settings.setSubtitleEncoding(systemSubtitleCodePage());
    FntFile(m_store, m_settings);
    // The working directory is current from here on, as the scripts expect.
    QDir::setCurrent(m_workDir);
    QFile::remove(m_workDir + QStringLiteral("pocketEtat.txt"));
    setWindowTitle(QStringLiteral("Vireo (") + QStringLiteral(VIREO_VERSION) + u')');
    // First run: the device chooser opens by itself once the window is up.
    if (!m_store.valueExists(kSettingsKey, storeNames::kSeenDeviceWarning))
        QTimer::singleShot(360, this, [this] {
            if (!m_devices || m_closing)
                return;
            setEnabled(false);
            m_devices->openByItself();
        });
}

QString TForm1::lockWorkingDirectory(const QString& folder) {
    if (!m_instanceLock)
        return {};
    if (!m_instanceLock->moveTo(folder))
        return m_instanceLock->heldByAnother()
                   ? QStringLiteral("Vireo is already running in ") + folder
                   : m_instanceLock->error();
    // A run whose Vireo was killed still uses that folder's tools.
    if (runStillWorking(folder)) {
        m_instanceLock->moveTo(m_workDir);
        return runStillWorkingMessage(folder);
    }
    return {};
}

void TForm1::moveWorkingDirectory(const QString& folder) {
    m_workDir = folder;
    m_log.setFolder(folder);
    QDir::setCurrent(folder);
    emit workingDirectoryMoved(folder);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormActivate: its work once, after the window is on the screen, centred.
    if (Fois != 2) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        QTimer::singleShot(0, this, &TForm1::firstActivation);
    }
}

void TForm1::firstActivation() {
    if (Fois == 2)
        return;
    Fois = 2;
    if (hasInterruptedList(m_workDir)) {
        if (ask(QStringLiteral("Vireo"), m_texts.Lang_RemainingTask, true))
            loadListFile(interruptedListPath(m_workDir));
        else
            discardInterruptedList(m_workDir);
    }
    dxButton5->setFocus();
    RestoreConfig(m_settings, m_store);
    m_settings.applyDeviceUpdate();
    m_task.notifyChanged();

    const QString& argument = m_argument;
    if (argument.contains(QLatin1String(".vrx")))
        openSettingsFile(argument);
    else if (argument.contains(QLatin1String(".vireo")))
        loadListFile(argument);
    else if (!argument.isEmpty())
        chooseSources({QFileInfo(argument).absoluteFilePath()});
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The analysis may be waiting for an answer from this thread: the window closes after it.
    if (analysing()) {
        event->ignore();
        return;
    }
    if (!m_closing)
        cz();
    event->accept();
}

void TForm1::cz() {
    m_closing = true;
    setWindowTitle(QStringLiteral("Fermer"));
    if (m_analysis)
        m_analysis->wait();
    // After the uninstall command the settings key stays away.
    if (!m_uninstalled)
        SaveConfig(m_settings, m_store);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this)
            window->hide();
    // A run that is still encoding goes on without the window: its tools stay in the folder
    // until it has finished, and its list file stays for the next start.
    const bool encoding = m_run && m_run->isRunning();
    if (!encoding) {
        effacerFichiers(m_workDir);
        NettoyerJPG(m_workDir);
    }
    m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStateValue));
    m_store.deleteValue(kSettingsKey, QLatin1String(tools::kStepValue));
    for (const char* name :
         {tools::kPosValue, tools::kSizeValue, tools::kTremValue, tools::kSpeedValue})
        m_store.deleteValue(QString(), QLatin1String(name));
}

} // namespace vireo
