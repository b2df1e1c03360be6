#pragma once
// TForm5, the stream chooser: the audio set offers the audio streams of the source; its Apply
// hands the chosen line to the source analysis. (The subtitle set is filled by the DVD dialogs.)

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace vireo {

class NextTask;

class TForm5 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm5(NextTask& task, QWidget* parent = nullptr);

    void offerAudio(const QStringList& lines);
    void apply();
    QListWidget* audioList() const { return ListBox1; }

  signals:
    void closedByUser();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    NextTask& m_task;
    QLabel *Label27, *Label1;
    QListWidget *ListBox1, *ListBox2;
    QPushButton *dxButton1, *dxButton2;
    QTimer* m_selectionTimer;
};

} // namespace vireo
