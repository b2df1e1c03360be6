/*
 * Draws decoded frames and lets a slider follow and move the playback. Each frameReady signal
 * replaces the stored picture and asks for a repaint, which paintEvent() carries out. The track
 * bar polls the playback once a second through follow() and seeks when the left mouse button is
 * released. It holds the video window by reference, so that window must outlive it.
 */
#include "app/VideoWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace vireo {

VideoWindow::VideoWindow(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // rectangle itself, which its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_playback, &VideoPlayback::frameReady, this, [this](const DecodedFrame& frame) {
        // The image keeps its own copy of the pixels' buffer alive.
        m_picture = QImage(reinterpret_cast<const uchar*>(frame.pixels.constData()), frame.width,
                           frame.height, frame.width * 4, QImage::Format_RGB32)
                        .copy();
        update();
    });
    connect(&m_playback, &VideoPlayback::openFailed, this, [this] {
        m_picture = QImage();
        update();
    });
}

void VideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The last picture is kept after the playback closes, but only an open playback has it drawn;
    // otherwise the window stays black.
    if (!m_picture.isNull() && m_playback.isOpen()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
    }
}

PlayerTrackBar::PlayerTrackBar(VideoWindow& video, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_video(video), m_follow(new QTimer(this)) {
    setRange(0, 0);
    m_follow->setInterval(1000);
    connect(m_follow, &QTimer::timeout, this, &PlayerTrackBar::follow);
    m_follow->start();
    connect(&video.playback(), &VideoPlayback::opened, this, [this](int duration) {
        setRange(0, duration);
        setValue(0);
    });
}

// While the user holds the handle the bar is left alone, or it would jump back to the playing
// position during a drag.
void PlayerTrackBar::follow() {
    const VideoPlayback& playback = m_video.playback();
    if (!playback.isOpen() || !playback.isPlaying() || isSliderDown())
        return;
    setRange(0, playback.durationSeconds());
    setValue(playback.positionSeconds());
}

void PlayerTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so the slider has finished with the release before value() is
    // read.
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        seekToPosition();
}

void PlayerTrackBar::seekToPosition() {
    VideoPlayback& playback = m_video.playback();
    if (maximum() <= 0)
        return;
    // Scales the bar's range to the current duration: at 50 of 100 with a duration of 120 seconds
    // it seeks to 60. The 64-bit product cannot overflow, and the test above rules out a division
    // by zero.
    playback.seek(int(qint64(playback.durationSeconds()) * value() / maximum()));
}

} // namespace vireo
