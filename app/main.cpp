#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vireo"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vireo"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
