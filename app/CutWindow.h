#pragma once
// TForm4, the cut dialog: the source plays on a pictured handheld; the user marks a beginning
// and an end, which become the cut of the next task.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;

namespace vireo {

class NextTask;
class PlayerTrackBar;
class VideoWindow;

struct CutWindowTexts {
    QString Lang_CuttingVideo = QStringLiteral("Video cutting");
    QString Lang_MarkBegining = QStringLiteral("Mark as beginning");
    QString Lang_MarkEnding = QStringLiteral("Mark as end");
    QString Lang_DeleteVideoBeforeMark =
        QStringLiteral("Don't include video that is before this mark");
    QString Lang_DeleteVideoAfterMark =
        QStringLiteral("Don't include video that is after this mark");
    QString Lang_SelectionFailed =
        QStringLiteral("The selection was not saved :\nThe begining of the selection is placed "
                       "after the end of the selection.");
};

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    TForm4(NextTask& task, const QString& workDir, QWidget* parent = nullptr);

    // The cut button's handling. False when there is no source (the caller says so).
    bool openDialog();

    // The pad zones and the mark button.
    void pauseOrPlay();
    void stepBy(int seconds);
    void mark();

    CutWindowTexts& texts() { return m_texts; }
    VideoWindow* videoWindow() const { return m_video; }
    PlayerTrackBar* trackBar() const { return DSTrackBar1; }
    const QStringList& marks() const { return m_marks; }

    // Message boxes go through here, so that tests can answer them.
    std::function<void(const QString&)> tell;

  signals:
    void closedByUser();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    enum class MarkState { Beginning, End };
    void setMarkState(MarkState state);

    NextTask& m_task;
    CutWindowTexts m_texts;
    QStringList m_marks;
    MarkState m_state = MarkState::Beginning;
    bool pause = false;

    QLabel* Image1; // the handheld
    VideoWindow* m_video;
    PlayerTrackBar* DSTrackBar1;
    QPushButton *Image2, *Image3, *Image4; // pad zones: back, pause or play, forward
    QLabel* Label1;                        // time
    QPushButton* dxButton5;                // mark
};

} // namespace vireo
