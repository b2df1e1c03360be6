#pragma once
// Tells at once when a file is put in place anew (written beside and renamed over, as the value
// store is, or written and closed). Unlike QFileSystemWatcher it wakes for that one file only,
// and it lets go of the watch on a thread of its own: the kernel waits out a grace period
// before it releases a descriptor that held a watch, 5 to 20 ms that the end of a run, or the
// exit of the program, would otherwise wait for.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace vireo {

class FileReplacedWatch : public QObject {
    Q_OBJECT
  public:
    explicit FileReplacedWatch(QObject* parent = nullptr);
    ~FileReplacedWatch() override;

    // Watches `path` in place of any earlier file; false when its folder cannot be watched.
    bool watch(const QString& path);
    void stop();
    bool isWatching() const { return m_fd >= 0; }

  signals:
    void replaced();

  private:
    void readEvents();

    int m_fd = -1;
    QByteArray m_name; // the file's name within its folder
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vireo
