#pragma once
// The dimension dialogs: the output width and height set with two track bars while the source
// plays in a preview framed by a picture of the target screen. TForm3 shows a handheld (with the
// half/full size button and the pad's hot spots), TForm9 a monitor, for "PC". Their arithmetic is
// task/OutputDimensions; nothing changes until Apply.

#include "task/OutputDimensions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace vireo {

class FrameStrip;
class NextTask;
class PlayerTrackBar;
class VideoWindow;

class DimensionWindow : public QDialog {
    Q_OBJECT
  public:
    // The resize button's handling once this dialog is the device's: shown, bars set to the
    // output size, the source opened and played. False, and nothing shown, without a source.
    bool openDialog();
    // "Valider cette résolution de sortie": the shown size becomes the output size, then closes.
    void apply();

    const OutputDimensions& dimensions() const { return m_dimensions; }
    VideoWindow* videoWindow() const { return m_video; }
    PlayerTrackBar* trackBar() const { return DSTrackBar1; }
    FrameStrip* frameStrip() const { return m_strip; }

    // The fallback when the player cannot open the source: frame pictures in the strip.
    void showFramePictures();

  signals:
    void closedByUser();
    // The player cannot open the source (the main window says so); frame pictures follow.
    void sourceCannotPlay();
    void framePicturesShown();

  protected:
    DimensionWindow(DimensionStyle style, NextTask& task, const QString& workDir,
                    const char* formName, QWidget* parent);

    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Moves a bar as its own change does, then shows the result.
    void setWidthPosition(int position);
    void setHeightPosition(int position);
    void pauseOrPlay();
    void showDimensions();
    void framesWritten();
    void playPicture(const QString& picture);

    NextTask& m_task;
    OutputDimensions m_dimensions;
    bool pause = false;
    // The source, not a frame picture, is being opened: its failure means the fallback.
    bool m_openingSource = false;

    QLabel* Image1; // the pictured screen
    VideoWindow* m_video;
    PlayerTrackBar* DSTrackBar1;
    FrameStrip* m_strip; // in the seek bar's place, shown only in the fallback
    QSlider* TrackBar1; // width
    QSlider* TrackBar2; // height
    QLabel* Label1;     // width shown
    QLabel* Label2;     // height shown
    QCheckBox* dxCheckbox1;
    QPushButton* dxButton1;           // apply
    QPushButton* dxButton2 = nullptr; // half / full size, handheld only
    QPushButton* dxButton3;           // cancel
};

// The handheld: every device but "PC".
class TForm3 : public DimensionWindow {
    Q_OBJECT
  public:
    TForm3(NextTask& task, const QString& workDir, QWidget* parent = nullptr);

    // The hot spots of the pictured pad.
    void padLeft();
    void padRight();
    void padUp();
    void padDown();
    void padCentre() { pauseOrPlay(); }
    void halfOrFullSize();
};

// The monitor: "PC".
class TForm9 : public DimensionWindow {
    Q_OBJECT
  public:
    TForm9(NextTask& task, const QString& workDir, QWidget* parent = nullptr);
};

} // namespace vireo
