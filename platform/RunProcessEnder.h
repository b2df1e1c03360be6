#pragma once
// Ends every process of a run without blocking the caller: SIGTERM first, SIGKILL for whatever
// is still there after a grace period. A shell may start its next line while the others end, so
// the rounds repeat while the working directory still has processes.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <sys/types.h>

namespace vireo {

class RunProcessEnder : public QObject {
    Q_OBJECT
  public:
    explicit RunProcessEnder(QObject* parent = nullptr);

    // Starts over if a previous ending is still going on.
    void start(const QString& workDir);
    bool isActive() const { return m_active; }

  signals:
    // Every process of the run has gone (or the last round's SIGKILL has been sent).
    void finished();

  private:
    void beginRound();
    void check();
    void finish();

    QString m_workDir;
    QList<pid_t> m_pids;
    QTimer m_checkTimer;
    QElapsedTimer m_roundClock;
    int m_round = 0;
    bool m_active = false;
};

} // namespace vireo
