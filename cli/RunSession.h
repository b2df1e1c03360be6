#pragma once
// What `vireo-cli run`, `resume` and `convert` share: the working directory, the switches as the
// GUI has them after start-up, and one run of a task list shown on the terminal.

#include "cli/CommandLine.h"
#include "cli/ProgressLine.h"
#include "pipeline/TaskList.h"
#include "settings/SettingsModel.h"

#include <QString>
#include <memory>

namespace vireo {
class InstanceLock;
class ValueStore;
} // namespace vireo

namespace vireo::cli {

class RunSession {
  public:
    RunSession();
    ~RunSession();

    // Takes --device, --orientation, --settings, --switch, --no-switch and --fps from the line,
    // with the progress options --quiet and --progress=json.
    void takeSwitchOptions(CommandLine& cl);
    // Takes --device and --settings only.
    void takeDeviceOptions(CommandLine& cl);
    // Takes --discard-interrupted, for the commands that encode a new list.
    void takeDiscardOption(CommandLine& cl);

    // Prepares the working directory, holding its single-instance lock, and applies the switches
    // in order: the settings key, the settings file, then the flags. Prints the device. Prints why
    // and gives false when it cannot (exit status in exitCode()).
    bool prepare();
    // The same for a task about to be built (`add`, `convert`): the device (--device, else the
    // settings file's, else the stored one, else "PDA") and orientation with the device's presets,
    // then the settings file over them. The switch flags wait for applySwitchFlags(), after the
    // analysis.
    bool prepareForNewTask();
    // --switch, --no-switch and --fps.
    void applySwitchFlags();
    // Before a new list is encoded: an interrupted run's list is dropped only when
    // --discard-interrupted says so (and the drop is told); otherwise prints the refusal and gives
    // false (exit status in exitCode()).
    bool clearWayForNewList();
    int exitCode() const { return m_exitCode; }

    const QString& workDir() const { return m_workDir; }
    const std::optional<QString>& settingsFile() const { return m_settingsFile; }
    SettingsModel& settings() { return m_settings; }
    ValueStore& store() { return *m_store; }

    // Encodes the list with the progress line; prints the outputs written, writes "Log.txt" and
    // gives 0 when every output exists, 1 otherwise. `resuming`: the list is the interrupted one.
    int encode(TaskList& list, bool resuming = false, const QStringList& keptFiles = {});

    // --quiet: nothing but the outcome and errors.
    bool isQuiet() const { return m_progressMode == ProgressMode::Quiet; }

  private:
    bool openWorkingDirectory();
    // The settings as the store keeps them, brought to their device ("PDA" when none was ever
    // chosen).
    void restoreStoredSettings(bool anotherDeviceFollows);
    // "Device: PDA", before anything is analysed or encoded.
    void announceDevice() const;
    // The device choice (when one is given) and --orientation, saved as the windows save them.
    bool chooseDeviceAndOrientation(const std::optional<QString>& device);

    std::unique_ptr<ValueStore> m_store;
    std::unique_ptr<InstanceLock> m_lock;
    SettingsModel m_settings;
    QString m_workDir;
    int m_exitCode = 0;

    std::optional<ProgressMode> m_progressMode; // unset: a line on a terminal, else plain lines
    std::optional<QString> m_device, m_orientation, m_settingsFile, m_fps;
    bool m_discardInterrupted = false;
    QStringList m_switchesOn, m_switchesOff;
};

} // namespace vireo::cli
