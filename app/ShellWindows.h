#pragma once
// The windows whose content comes with their own work (dimensions, cut, help, file information,
// cropping, device chooser): created in the program's order, empty until then.

#include <QDialog>

namespace vireo {

class ShellWindow : public QDialog {
    Q_OBJECT
  public:
    ShellWindow(const char* formName, const QString& title, QWidget* parent = nullptr);
};

class TForm11 : public ShellWindow {
    Q_OBJECT
  public:
    explicit TForm11(QWidget* parent = nullptr);
};

} // namespace vireo
