#include "platform/InstanceLock.h"
#include "resources/EmbeddedResources.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vireo"));
    // One Vireo at a time: a GUI and a vireo-cli run would share the working directory.
    vireo::InstanceLock lock;
    if (!lock.acquired()) {
        QMessageBox::information(nullptr, QStringLiteral("Vireo"),
                                 QStringLiteral("Vireo is already running."));
        return 1;
    }
    vireo::initEmbeddedFiles();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vireo"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
