#pragma once
// The preview: ten seconds of the current source, from a random point, encoded with the current
// settings through the normal run under the output's own name, then played. The task list is
// put aside for it (records, display lines and the list file the run rewrites) and given back
// exactly as it was, whether the preview ended or was stopped.

#include "pipeline/TaskList.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace vireo {

class NextTask;

// What the preview leaves to chance and to the probe; tests give their own.
struct PreviewDraw {
    std::function<int(int n)> random; // a whole number from 0 to n - 1; 0 when n is 0
    // A file's duration in whole seconds; nothing when the probe cannot read it.
    std::function<std::optional<int>(const QString& path)> durationSeconds;
};

// A clock-seeded generator and the media probe.
PreviewDraw defaultPreviewDraw();

// The title file a DVD preview takes, from 1: the last file of a title of more than 3 files is
// never taken (it is often a short tail), else any of them.
int previewTitleFile(int files, const std::function<int(int)>& random);
// The cut start: from a tenth of the duration to about 60 % of it (DVD title) or 72 % (file).
int previewCutStart(int durationSeconds, bool dvd, const std::function<int(int)>& random);

// The file a finished preview is played from, the first that exists: the output field; the
// output with the device's re-mux name ("_" and short name before ".avi"); the output with "_"
// before ".avi". Empty when none exists.
QString previewFileToPlay(const QString& outputField, const QString& device);

class Preview {
  public:
    enum class Start { Queued, EmptyField, NotStorable };

    // Puts the task list aside, remembers the DVD mode, and queues the preview's one task as a
    // plain file (a DVD title's preview encodes one of its files). On a refusal nothing changed.
    Start begin(NextTask& task, TaskList& list, const QString& workDir, const PreviewDraw& draw);
    // Gives back the list, its file in the working directory and the DVD mode.
    void end(NextTask& task, TaskList& list);

    bool active() const { return m_active; }
    // The list put aside, which the window keeps showing while the preview runs.
    const TaskList& savedList() const { return m_saved; }
    // The record queued by the last begin.
    const TaskRecord& record() const { return m_record; }

  private:
    bool m_active = false;
    TaskList m_saved;
    bool m_savedDvdMode = false;
    QString m_workDir;
    std::optional<QByteArray> m_savedListFile; // the list file's bytes, when there was one
    TaskRecord m_record;
};

} // namespace vireo
