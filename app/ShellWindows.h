#pragma once
// The windows whose content comes with their own work (cropping): created in the program's
// order, empty until then.

#include <QDialog>

namespace vireo {

class ShellWindow : public QDialog {
    Q_OBJECT
  public:
    ShellWindow(const char* formName, const QString& title, QWidget* parent = nullptr);
};

} // namespace vireo
