#pragma once
// The dialogs' mute player: VideoWindow shows the picture of its playback stretched to its
// rectangle on black; PlayerTrackBar follows and moves the playback in whole seconds.

#include "task/VideoPlayback.h"

#include <QImage>
#include <QSlider>
#include <QWidget>

class QTimer;

namespace vireo {

class VideoWindow : public QWidget {
    Q_OBJECT
  public:
    explicit VideoWindow(QWidget* parent = nullptr);

    VideoPlayback& playback() { return m_playback; }
    // The picture shown (null before the first).
    const QImage& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    VideoPlayback m_playback;
    QImage m_picture;
};

class PlayerTrackBar : public QSlider {
    Q_OBJECT
  public:
    explicit PlayerTrackBar(VideoWindow& video, QWidget* parent = nullptr);

    // Seeks the playback to the bar's position, as releasing the mouse does.
    void seekToPosition();

  protected:
    // A drag of the handle and a click on the groove both end here.
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void follow();

    VideoWindow& m_video;
    QTimer* m_follow;
};

} // namespace vireo
