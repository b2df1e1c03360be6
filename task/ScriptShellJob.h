#pragma once
// A short script of the dialogs ("temp.sh": crop detection, frame pictures) run through the
// script shell of the working directory without waiting on it: the shell is a process of its
// own, so the window keeps answering, and `finished` comes back on the caller's thread.

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace vireo {

class ScriptShellJob : public QObject {
    Q_OBJECT
  public:
    explicit ScriptShellJob(QObject* parent = nullptr);
    ~ScriptShellJob() override;

    // Replaces "temp.sh" of the working directory (a path ending with "/") with the lines and
    // starts the shell on it. False, with `finished` still to come, when it could not start.
    bool start(const QString& workDir, const QStringList& lines);
    bool isRunning() const;
    // Ends the shell and everything the script started (the shell passes the signal on).
    void stop();

  signals:
    // The script ended; `ran` is false when it could not be written or started.
    void finished(bool ran);

  private:
    QProcess* m_shell = nullptr;
};

// A file of the working directory as lines, without their CR LF ends and without the empty
// line a final line end would add; empty when it cannot be read.
QStringList readTextLines(const QString& path);

} // namespace vireo
