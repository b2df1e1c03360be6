#pragma once
// A run of the task list: starts each task, follows the launcher's step values and the encoder's
// progress values, chains the next task and ends the run. The progress window and vireo-cli
// both show what it computes; neither computes progress itself.

#include "pipeline/EncoderOptions.h"
#include "pipeline/ProgressTexts.h"
#include "pipeline/TaskList.h"
#include "pipeline/TaskStart.h"
#include "platform/ProcessEndWatch.h"
#include "platform/RunProcessEnder.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace vireo {

class ValueStore;

struct RunSetup {
    QString workDir;                        // the working directory, ending with "/"
    std::function<EncodeContext()> context; // the switches of the moment, read at each task start
    bool preview = false;
    ProgressWording wording;
    QString mainTitle = QStringLiteral("Vireo");
    int pollIntervalMs = 600;
    int estimateIntervalMs = 3600;
    // The list being encoded is the one an interrupted run left (resumed): the run may rewrite
    // its file. Otherwise an interrupted list in the working directory stops the run from starting.
    bool resumesInterruptedList = false;
    // Called as each task starts, before its script is written: the front ends hand what they
    // know of the task's source to the encoder front (see task/SourceHandOver.h).
    std::function<void(const TaskRecord&, const QString& workDir)> beforeTask;
    // Called as each task ends without breaking off (not in a preview): what the file it left
    // lacks (see task/OutputCheck.h), nothing when it is whole. An encoder that ends well can
    // still leave a file without its picture or cut short; such a task is not counted encoded.
    std::function<std::optional<QString>(const QString& output, const TaskRecord&, bool withSound)>
        outputCheck;
    // Files no task may write over, besides those the tasks read: the list file being run.
    QStringList keptFiles;
};

enum class RunStart {
    Started,
    NothingToEncode,        // the list is empty; the list file is deleted and the logs emptied
    InterruptedListInTheWay // an interrupted run's list file is there; nothing was touched
};

struct RunView {
    int percent = 0; // the bar, 0 to 100
    QString title;
    QString message; // remaining time
    QString fileLabel;
    QString panels[4]; // step, speed, size, total
    QString stepLabel;
    QString outputName; // file name of the running task's output
    int position = 0;   // the encoder's position in the running step, 0 to 10000

    // The figures behind the texts, for a front end that lays them out itself (vireo-cli). They
    // belong to the running task: unset until its own step and encoder report them.
    int task = 0;       // the running task's number in the run, from 1
    QString outputPath; // the running task's output
    QString taskStep;   // its step label, empty before its first step
    int hundredths = 0; // the overall progress in hundredths of a percent
    std::optional<qint64> speed, projectedSize, encoderMinutes; // fps, MB (of 2^20), minutes
};

class EncodingRun : public QObject {
    Q_OBJECT
  public:
    EncodingRun(ValueStore& store, TaskList& list, RunSetup setup, QObject* parent = nullptr);

    // Encode all: numbers the list, writes the list file, starts the first task and polling.
    RunStart encodeAll();
    // Starts the first task of the list. An old script that will not go is retried on a timer;
    // a task that cannot start stays first in the list and is reported through failed().
    void toutCompresser();

    void pollTick();
    void estimateTick();
    // The stop button: ends every process of this run, then closes (finished() tells when).
    void stop();
    // Entry 0 idle, 1 normal, 2 high.
    void setPriorityEntry(int entry);
    void setShutdownAtEnd(bool on) { m_shutdownAtEnd = on; }

    bool isRunning() const { return m_running; }
    int taskCount() const { return m_taskCount; }
    const RunView& view() const { return m_view; }
    // The end report, filled when the run closes.
    const QStringList& endReport() const { return m_report; }
    // The numbers (from 1, as the view counts them) of the tasks that broke off before their
    // last step or were passed over: by number, since two tasks of a list may share an output.
    const QList<int>& failedTasks() const { return m_failedTasks; }
    // For each task that ran to its end, in order: why the encoder gave up on it (its engine
    // killed, its file cut short ...); empty for a task it did not complain about.
    const QStringList& complaints() const { return m_complaints; }
    // Beside them, what outputCheck found lacking in each task's file; nothing for a whole
    // file, and for a task that broke off or was not checked.
    const QList<std::optional<QString>>& outputProblems() const { return m_outputProblems; }
    // The tasks that ran to their end whole: neither broken off nor given up by the encoder. A
    // stop's interrupted task and those it left are not among them.
    int encodedTaskCount() const { return m_encodedTaskCount; }
    // One line for each task that ran to its end without being encoded: why, after the name of
    // the file it was to leave unless the reason names that file.
    const QStringList& notEncoded() const { return m_notEncoded; }
    // The output of the task the stop button interrupted; empty when none was encoding.
    const QString& interruptedOutput() const { return m_interruptedOutput; }

  signals:
    void changed();
    void failed(const QString& message);
    // A task ended without its last step (its launcher is gone); the run goes on with the next.
    void taskFailed(const QString& output, const QString& reason);
    // The run is over (all tasks done, or stopped); the end report is ready.
    void finished(bool stopped);
    void shutdownRequested();

  private:
    enum class Phase { Idle, Starting, Encoding, Ending, Stopping };

    void tryRemoveScript();
    void startLauncher();
    void taskOver();
    void launcherLost();
    void passOverTask();
    void processesEnded();
    void readEncoderValues();
    void applyPendingPriority();
    void close(bool stopped);
    void refreshTexts();

    ValueStore& m_store;
    TaskList& m_list;
    RunSetup m_setup;
    QTimer m_pollTimer;
    QTimer m_estimateTimer;
    QTimer m_scriptRemovalTimer;
    ProcessEndWatch m_launcherEnd;
    RunProcessEnder m_ender;
    Phase m_phase = Phase::Idle;
    TaskStart m_task;    // the task that is starting or encoding
    RunFiles m_runFiles; // every task the run began with, and the files it keeps
    int m_removalFailures = 0;
    pid_t m_launcherPid = 0;
    QList<int> m_failedTasks;
    QStringList m_complaints;
    QList<std::optional<QString>> m_outputProblems;
    QStringList m_notEncoded;
    QString m_launcherLoss;     // why the encoding task's launcher ended early, when it did
    qint64 m_errorLogStart = 0; // where the encoding task's messages begin in the error log
    QString m_interruptedOutput;
    RunView m_view;
    QStringList m_report;

    bool m_running = false;
    bool m_shutdownAtEnd = false;
    bool m_dvd = false;
    bool m_estimateStopped = false;
    bool m_pendingPriority = true;
    bool m_priorityChosen = false; // a priority other than the launcher's was picked in this run
    int m_priorityEntry = 0;
    int m_jeune = 0;
    int m_vieux = 0;
    int m_step = 0;
    int m_taskCount = 0;
    int m_encodedTaskCount = 0;
    qint64 m_estimate = 0;
    QDateTime m_start;
};

} // namespace vireo
