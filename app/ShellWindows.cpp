#include "app/ShellWindows.h"

namespace vireo {

ShellWindow::ShellWindow(const char* formName, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(formName));
    setWindowTitle(title);
}

TForm11::TForm11(QWidget* parent) : ShellWindow("Form11", QStringLiteral("Vireo"), parent) {}

} // namespace vireo
