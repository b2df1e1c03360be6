#pragma once
// TForm7, the file information window: what the probe found out about the current source, the
// media libraries and the system, and for the Archos players a verdict beside each value.

#include "task/FileInformation.h"

#include <QDialog>
#include <QUrl>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vireo {

class NextTask;
class ValueStore;

class TForm7 : public QDialog {
    Q_OBJECT
  public:
    TForm7(NextTask& task, ValueStore& store, QWidget* parent = nullptr);

    // The information button's handling: shows the window, filled.
    void openWindow();
    // The fill, run each time the window becomes active.
    void fill();

    FileInformationTexts& texts() { return m_texts; }
    const FileInformation& shown() const { return m_info; }
    // The mailto link of the bug report button.
    QUrl bugReportLink() const;

    // The main window's caption, for the report's "Version : " line.
    std::function<QString()> mainTitle;
    // The interface language's code (`Langue`): its decimal separator shows the frame rate.
    std::function<QString()> languageCode;
    // Message boxes and the link's opener go through here, so that tests can stand in.
    std::function<void(const QString&)> tell;
    QString openProgram = QStringLiteral("xdg-open");

  signals:
    void closedByUser();

  protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QLineEdit* valueField(QWidget* group, const char* labelName, const QString& label, int row,
                          const char* fieldName);
    QLabel* librariesField();
    QToolButton* indicatorAt(QWidget* group, int row, InfoValue value);
    void showIndicator(InfoValue value);

    NextTask& m_task;
    ValueStore& m_store;
    FileInformationTexts m_texts;
    FileInformation m_info;

    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4;
    QLineEdit *videoMajorType, *audioMajorType, *systemName;
    QLabel* frameworkVersion;
    std::array<QLineEdit*, kInfoValueCount> m_values{};
    std::array<QToolButton*, kInfoValueCount> m_indicators{};
    QListWidget* ListBox1;
    QPushButton *dxButton15, *dxButton5;
};

} // namespace vireo
