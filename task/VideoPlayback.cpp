/*
 * Decodes pictures on a worker thread, paces them to a clock and hands them back to the player's
 * thread. A call on the player changes the player's own fields at once and queues a command for
 * the worker; the worker queues its reports in return. Each side's fields are thus used by one
 * thread once the worker runs, and no lock is needed. Both open() and close() raise the player's
 * generation, which makes reports still under way for the earlier file fall away.
 */
#include "task/VideoPlayback.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace vireo {

// Lives on the playback thread and owns the decoder; it tells the player what happened by
// posting to the player's thread, each report tagged with the file's generation.
class PlaybackWorker : public QObject {
  public:
    explicit PlaybackWorker(VideoPlayback& player) : m_player(player) {
        // Single shot, because advance() works out a new wait for each picture.
        m_tick->setSingleShot(true);
        m_tick->setTimerType(Qt::PreciseTimer);
        connect(m_tick, &QTimer::timeout, this, [this] { advance(); });
    }

    void open(int generation, const QString& path) {
        m_tick->stop();
        m_playing = false;
        m_pending.reset();
        m_generation = generation;
        if (const auto problem = m_decoder.open(path)) {
            report([reason = *problem](VideoPlayback& p) {
                p.m_open = false;
                emit p.openFailed(reason);
            });
            return;
        }
        // The small addition saves a whole second that rounding left just short: 11.9999999
        // becomes 12, while 11.99 still gives 11.
        const int duration = int(std::floor(m_decoder.durationSeconds() + 1e-6));
        // Decoded before success is reported, so a file that opens but yields no picture ends in
        // openFailed().
        auto first = m_decoder.next();
        if (!first) {
            m_decoder.close();
            report([](VideoPlayback& p) {
                p.m_open = false;
                emit p.openFailed(QStringLiteral("The file holds no picture that can be shown."));
            });
            return;
        }
        m_position = first->seconds;
        report([duration](VideoPlayback& p) {
            p.m_open = true;
            p.m_duration = duration;
            emit p.opened(duration);
        });
        show(std::move(*first));
    }

    void play() {
        if (!m_decoder.isOpen())
            return;
        m_playing = true;
        m_clock.start();
        // The clock restarts at zero, so the time of the picture last shown becomes its base; time
        // spent paused does not count.
        m_clockBase = m_position;
        advance();
    }

    // A picture already decoded stays in m_pending, so play() goes on with it and none is lost.
    void pause() {
        m_playing = false;
        m_tick->stop();
    }

    void seek(double seconds) {
        if (!m_decoder.isOpen())
            return;
        m_tick->stop();
        // The waiting picture belongs to the old place and would otherwise be shown after the
        // jump.
        m_pending.reset();
        auto frame = m_decoder.seek(seconds);
        if (!frame)
            return;
        m_position = frame->seconds;
        show(std::move(*frame));
        if (m_playing)
            play();
    }

    void close() {
        pause();
        m_pending.reset();
        m_decoder.close();
    }

  private:
    // Shows every picture whose time has come, then sleeps until the next one is due.
    void advance() {
        if (!m_playing)
            return;
        for (;;) {
            if (!m_pending) {
                m_pending = m_decoder.next();
                if (!m_pending) {
                    m_playing = false;
                    report([](VideoPlayback& p) {
                        p.m_playing = false;
                        emit p.finished();
                    });
                    return;
                }
            }
            // With a base of 10 and 500 ms elapsed, now is 10.5: a picture for 10.54 waits about
            // 40 ms, one for 10.48 is shown at once. Late pictures are not skipped.
            const double now = m_clockBase + m_clock.elapsed() / 1000.0;
            const double wait = m_pending->seconds - now;
            if (wait > 0.001) {
                m_tick->start(int(std::ceil(wait * 1000)));
                return;
            }
            m_position = m_pending->seconds;
            show(std::move(*m_pending));
            m_pending.reset();
        }
    }

    void show(DecodedFrame frame) {
        report([frame = std::move(frame)](VideoPlayback& p) {
            p.m_position = int(std::floor(frame.seconds + 1e-6));
            emit p.frameReady(frame);
        });
    }

    // The generation is copied on the worker's thread and compared only when the report runs on
    // the player's thread, so a file opened in between is noticed.
    void report(std::function<void(VideoPlayback&)> what) {
        VideoPlayback* player = &m_player;
        QMetaObject::invokeMethod(
            player,
            [player, generation = m_generation, what = std::move(what)] {
                if (generation == player->m_generation)
                    what(*player);
            },
            Qt::QueuedConnection);
    }

    VideoPlayback& m_player;
    FrameDecoder m_decoder;
    QTimer* m_tick = new QTimer(this); // a child, so that it moves to the thread too
    QElapsedTimer m_clock;
    double m_clockBase = 0;
    double m_position = 0;
    bool m_playing = false;
    int m_generation = 0;
    std::optional<DecodedFrame> m_pending;
};

VideoPlayback::VideoPlayback(QObject* parent)
    : QObject(parent), m_thread(new QThread), m_worker(new PlaybackWorker(*this)) {
    // Qt moves only objects without a parent, so the worker is created with none.
    m_worker->moveToThread(m_thread);
    // QTimer children move with it; the worker ends on its own thread.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->setObjectName(QStringLiteral("VideoPlayback"));
    m_thread->start();
}

VideoPlayback::~VideoPlayback() {
    m_thread->quit();
    // The thread must have ended before the player goes, since the worker holds a reference to it.
    m_thread->wait();
    delete m_thread;
}

void VideoPlayback::post(std::function<void(PlaybackWorker&)> command) {
    PlaybackWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, command = std::move(command)] { command(*worker); }, Qt::QueuedConnection);
}

void VideoPlayback::open(const QString& path) {
    // The number travels with the command: after two quick calls the worker still tags the first
    // file's reports with the older number, and they are dropped.
    const int generation = ++m_generation;
    m_open = false;
    m_playing = false;
    m_duration = 0;
    m_position = 0;
    post([generation, path](PlaybackWorker& w) { w.open(generation, path); });
}

void VideoPlayback::play() {
    m_playing = true;
    post([](PlaybackWorker& w) { w.play(); });
}

void VideoPlayback::pause() {
    m_playing = false;
    post([](PlaybackWorker& w) { w.pause(); });
}

void VideoPlayback::stop() {
    m_playing = false;
    m_position = 0;
    post([](PlaybackWorker& w) {
        // Pausing comes first, because a seek while playing would start playback again.
        w.pause();
        w.seek(0);
    });
}

void VideoPlayback::seek(int seconds) {
    m_position = std::max(0, seconds);
    post([seconds](PlaybackWorker& w) { w.seek(seconds); });
}

void VideoPlayback::close() {
    // The worker keeps the old number until the next open(), so whatever it still reports after
    // this no longer matches.
    ++m_generation;
    m_open = false;
    m_playing = false;
    m_duration = 0;
    m_position = 0;
    post([](PlaybackWorker& w) { w.close(); });
}

} // namespace vireo
