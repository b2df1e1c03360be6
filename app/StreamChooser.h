#pragma once
// TForm5, the stream chooser: the audio set offers the audio streams of the source, the
// subtitle set the subtitle streams of a DVD title; each Apply hands the chosen line to the
// next task. One set shows at a time, in the same place.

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
    void offerSubtitles(const QStringList& lines);
    void apply();
    void applySubtitles();
    QListWidget* audioList() const { return ListBox1; }
    QListWidget* subtitleList() const { return ListBox2; }

  signals:
    void closedByUser();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void showSet(bool subtitles);

    NextTask& m_task;
    QLabel *Label27, *Label1;
    QListWidget *ListBox1, *ListBox2;
    QPushButton *dxButton1, *dxButton2;
    QTimer* m_selectionTimer;
};

} // namespace vireo
