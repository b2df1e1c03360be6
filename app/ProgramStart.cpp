#include "app/ProgramStart.h"

#include "app/ApplyLanguage.h"
#include "app/EngineCheck.h"
#include "app/FileClasses.h"
#include "app/MainWindow.h"
#include "app/Windows.h"
#include "lang/Language.h"
#include "lang/LocaleTable.h"
#include "platform/InstanceLock.h"
#include "platform/RunLock.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "resources/EmbeddedResources.h"

#include <QApplication>
#include <QMessageBox>
#include <clocale>

namespace vireo {

int startProgram(const std::function<void(Windows&)>& beforeShow) {
    // Numbers Vireo reads and writes never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    ValueStore store;
    const QString workDir = TmpRep(store);
    if (!makeWorkingDirectory(workDir)) {
        QMessageBox::critical(nullptr, QStringLiteral("Vireo"),
                              QStringLiteral("Cannot make the working directory ") + workDir);
        return 1;
    }
    // One Vireo per working directory: the lock is taken in the folder before anything is written
    // there, so a second start cannot replace or stop the first one's tools.
    InstanceLock lock(workDir);
    if (lock.heldByAnother())
        return 1; // a second start ends silently
    if (!lock.acquired()) {
        QMessageBox::critical(nullptr, QStringLiteral("Vireo"), lock.error());
        return 1;
    }
    // The run of a Vireo that was killed still uses the folder's tools: said, not replaced.
    if (runStillWorking(workDir)) {
        QMessageBox::information(nullptr, QStringLiteral("Vireo"), runStillWorkingMessage(workDir));
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Vireo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vireo"));

    initEmbeddedFiles();
    const EmbeddedFiles files = embeddedResources();
    const ExtractionResult extracted = extraireFichiers(workDir, files);
    if (!extracted.ok || !extractionSucceeded(workDir, files)) {
        QMessageBox::critical(nullptr, QStringLiteral("Vireo"),
                              QStringLiteral("Cannot prepare the working directory ") + workDir +
                                  QStringLiteral(": ") + extracted.error);
        return 1;
    }

    Windows windows(store, workDir, files);
    windows.form1->setInstanceLock(&lock);
    // ".vrx" and ".vireo" open with this program; a desktop that refuses it changes nothing.
    registerFileClassesAtStart(files, QCoreApplication::applicationFilePath());
    // Without its file the windows keep their own texts.
    const QString language = startupLanguage(store, systemLocaleNumber());
    windows.form1->Langue = language;
    windows.form1->debugLog().deb(QStringLiteral("Langue : ") + language);
    Apply_Language(windows, workDir, language);
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        windows.form1->setArgument(args.at(1));
    if (beforeShow)
        beforeShow(windows);
    windows.form1->show();
    // In English, whatever the language: the message has no translation. It does not hold the
    // program in a loop of its own: the device chooser of a first start may open over it.
    EngineCheck engine;
    TForm1* main = windows.form1.get();
    QObject::connect(&engine, &EngineCheck::finished, main, [main](const QStringList& missing) {
        if (missing.isEmpty())
            return;
        auto* message = new QMessageBox(QMessageBox::Information, QStringLiteral("Vireo"),
                                        engineMessage(missing), QMessageBox::Ok, main);
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->setWindowModality(Qt::NonModal);
        message->show();
    });
    engine.start();
    return QApplication::exec();
}

} // namespace vireo
