#pragma once
// TForm10, the cropping dialog: the source plays under four blue curtains, one per border, each
// moved by a slider; the automatic detection places them itself. Closing stores the kept area as
// the crop of the next task. A source the player cannot open is shown as frame pictures.

#include "task/Cropping.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace vireo {

class FrameStrip;
class NextTask;
class PlayerTrackBar;
class ScriptShellJob;
class VideoWindow;

class TForm10 : public QDialog {
    Q_OBJECT
  public:
    // `main` gives the step captions of the information line and the language's texts.
    TForm10(NextTask& task, const QString& workDir, const QWidget* main, QWidget* parent = nullptr);

    // The cropping button's handling. False when there is no source (the caller says so).
    bool openDialog();

    // The automatic detection button; the result comes when the encoder has read the source.
    void autoDetect();
    // The fallback when the player cannot open the source: frame pictures in the strip.
    void showFramePictures();
    // Thumbnail n (0 to 8) of the strip clicked.
    void thumbnailClicked(int n);

    // MAJCrop, restoreCrop and the curtains' state, for the dialog and its tests.
    void MAJCrop();
    void restoreCrop();
    const CropFrame& frame() const { return m_frame; }
    // How much smaller than the frame the preview is drawn on this screen (1: as large).
    double previewScale() const { return m_shownScale; }
    Curtains curtains() const;
    bool detecting() const;
    bool grabbingFrames() const;
    int ComboState = 0;

    VideoWindow* videoWindow() const { return DSVideoWindowEx1; }
    // The thumbnail list (Couverture) of the last fallback.
    const QStringList& thumbnails() const;

    // Message boxes go through here, so that tests can answer them.
    std::function<void(const QString&)> tell;
    // Whether the program itself is closing (the main window's closing flag).
    std::function<bool()> programClosing;

  signals:
    void closedByUser();
    void detectionFinished();
    void framePicturesShown();

  protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void layOut();
    void sliderChanged(bool vertical);
    void placeCurtains();
    // Preview pixels as drawn.
    int shown(int previewPixels) const;
    void writeInformation(); // EcrireCrop
    // The information line and the crop stored, after anything that changes either.
    void cropChanged();
    void UpdateRatio();
    void applyModes(const CropModes& modes);
    void ratioChosen();
    void setSliders(const CropSliders& s, bool runChanges);
    CropSliders sliders() const;
    void detectionEnded(bool ran);
    void framesWritten();
    void playPicture(const QString& picture);
    QString mainText(const char* key, const QString& fallback) const;

    NextTask& m_task;
    QString m_workDir;
    const QWidget* m_main;
    CropFrame m_frame;
    double m_shownScale = 1.0;
    // The source, not a frame picture, is being opened: its failure means the fallback.
    bool m_openingSource = false;
    ScriptShellJob* m_detection;

    QLabel* Label1; // the information line
    VideoWindow* DSVideoWindowEx1;
    QWidget* DSVideoFrame; // the frame around the preview
    PlayerTrackBar* DSTrackBar1;
    QWidget *Panel1, *Panel2, *Panel3, *Panel4;             // curtains: left, top, right, bottom
    QSlider *TrackBar1, *TrackBar2, *TrackBar3, *TrackBar4; // left, top, right, bottom
    QPushButton* dxButton1;                                 // save settings
    QPushButton* dxButton2;                                 // automatic detection
    QCheckBox* dxCheckbox5;                                 // automatic dimensions
    QCheckBox* sCheckbox1;                                  // ratio lock
    QComboBox* ComboBox1;                                   // ratios
    FrameStrip* Panel5;                                     // thumbnail strip
};

} // namespace vireo
