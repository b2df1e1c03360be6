/*
 * Gives a dialog its object name and title, and puts nothing in it.
 */
#include "app/ShellWindows.h"

namespace vireo {

ShellWindow::ShellWindow(const char* formName, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(formName));
    setWindowTitle(title);
}

} // namespace vireo
