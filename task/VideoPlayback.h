#pragma once
// The dialogs' mute player without its window: a file (video or JPEG picture) decoded on a
// thread of its own and paced to the clock while it plays. Every call returns at once; what the
// decoding finds out comes back as signals on the caller's thread, so a window never waits on a
// slow file.

#include "media/FrameDecoder.h"

#include <QObject>
#include <QString>
#include <functional>

class QThread;

namespace vireo {

class PlaybackWorker;

class VideoPlayback : public QObject {
    Q_OBJECT
  public:
    explicit VideoPlayback(QObject* parent = nullptr);
    ~VideoPlayback() override;

    // Opens a file in place of the current one, paused on its first picture.
    void open(const QString& path);
    void play();
    void pause();
    // Paused, back on the first picture.
    void stop();
    // Shows the picture of that second; a playing file goes on playing from there.
    void seek(int seconds);
    // Forgets the file, so that another can be opened.
    void close();

    bool isOpen() const { return m_open; }
    bool isPlaying() const { return m_playing; }
    // Whole seconds: the length of the file and the time of the picture shown.
    int durationSeconds() const { return m_duration; }
    int positionSeconds() const { return m_position; }

  signals:
    void opened(int durationSeconds);
    void openFailed(const QString& reason);
    void frameReady(const vireo::DecodedFrame& frame);
    void finished(); // played to the end

  private:
    friend class PlaybackWorker;
    void post(std::function<void(PlaybackWorker&)> command);

    QThread* m_thread;
    PlaybackWorker* m_worker;
    // Each open counts up; what the worker reports about an earlier file is dropped.
    int m_generation = 0;
    bool m_open = false;
    bool m_playing = false;
    int m_duration = 0;
    int m_position = 0;
};

} // namespace vireo
