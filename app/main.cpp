#include "platform/InstanceLock.h"
#include "platform/RunLock.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "resources/EmbeddedResources.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vireo"));
    // One Vireo per working directory: the lock is taken in the folder before anything is written
    // there, so a second start cannot replace or stop the first one's tools.
    vireo::ValueStore store;
    const QString workDir = vireo::TmpRep(store);
    if (!vireo::makeWorkingDirectory(workDir)) {
        QMessageBox::critical(nullptr, QStringLiteral("Vireo"),
                              QStringLiteral("Cannot make the working directory ") + workDir);
        return 1;
    }
    const vireo::InstanceLock lock(workDir);
    if (lock.heldByAnother())
        return 1; // a second start ends silently
    if (!lock.acquired()) {
        QMessageBox::critical(nullptr, QStringLiteral("Vireo"), lock.error());
        return 1;
    }
    // The run of a Vireo that was killed still uses the folder's tools: said, not replaced.
    if (vireo::runStillWorking(workDir)) {
        QMessageBox::information(nullptr, QStringLiteral("Vireo"),
                                 vireo::runStillWorkingMessage(workDir));
        return 1;
    }
    vireo::initEmbeddedFiles();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vireo"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
