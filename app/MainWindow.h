#pragma once
// TForm1, the main window: five numbered steps over the one model of the next task (NextTask and
// its SettingsModel) and the task list. Every handler hands its work to one core function; the
// window only shows the model and asks the user.

#include "app/DebugLog.h"
#include "app/PanelAnimations.h"
#include "app/WindowTexts.h"
#include "pipeline/TaskList.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"
#include "task/Preview.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;
class QThread;
class QTimer;
class QToolButton;

namespace vireo {

class EncodingRun;
class InstanceLock;
class ValueStore;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm7;
class TForm8;
class TForm9;
class DimensionWindow;
class TForm11;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    TForm1(ValueStore& store, const QString& workDir, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows it opens; they are created after it (the creation order of the program).
    void setWindows(TForm2* progress, TForm5* streams, TForm8* end, TForm11* devices);
    // The cut dialog and the file information window.
    void setSourceDialogs(TForm4* cut, TForm7* information);
    // The two dimension dialogs: the handheld one and the monitor one for "PC".
    void setDimensionDialogs(TForm3* handheld, TForm9* screen);
    // The first command-line argument, taken up at the first activation.
    void setArgument(const QString& argument) { m_argument = argument; }

    NextTask& nextTask() { return m_task; }
    SettingsModel& settings() { return m_settings; }
    TaskList& taskList() { return m_list; }
    DebugLog& debugLog() { return m_log; }
    const QString& workDir() const { return m_workDir; }
    EncodingRun* run() const { return m_run.get(); }
    MainWindowTexts& texts() { return m_texts; }

    // The handlers, once a dialog has given its answer.
    void chooseSources(const QStringList& files);
    void chooseOutput(const QString& path);
    void addToList();
    void directEncode();
    void encodeAll();
    void removeLine();
    void resetList();
    // Open list and a ".vireo" on the command line: the good lines replace the list.
    void loadListFile(const QString& path);
    bool saveListFile(const QString& path);
    void openSettingsFile(const QString& path);
    bool saveSettingsFile(const QString& path);
    void chooseDevice(const QString& device);
    // The device chooser's pick: the device choice, then the device's largest size said.
    void deviceChosen(const QString& device);
    // The device button: the chooser on its first page, the main window left enabled.
    void openDeviceChooser();
    // "Changer": the dimension dialog of the current device, over a disabled main window.
    void openDimensionDialog();
    // The dimension dialog the current device is sized in.
    DimensionWindow* dimensionDialog() const;
    void orientationClicked();
    // Step 5's tools, once their dialog has given a file: the resynchronisation script, and
    // playing an encoded file upright.
    void correctSync(const QString& encodedFile);
    void playEncodedFile(const QString& encodedFile);
    // The preview button: ten seconds of the source through a run of their own; the task list is
    // put aside meanwhile and comes back when the end window hands over.
    void preview();
    bool previewing() const { return m_preview.active(); }
    // The preview's chance and probe (tests give their own).
    PreviewDraw previewDraw = defaultPreviewDraw();
    void toggleTaskPanel();  // "Options avancees"
    void toggleAudioPanel(); // the ">" / "<" link
    // Files dropped on the window, taken as the command line's argument would be.
    bool takeDroppedFiles(const QList<QUrl>& urls);
    // FormActivate's work, done once.
    void firstActivation();

    // The source analysis runs off the interface thread; this tells whether it still runs.
    bool analysing() const { return m_analysis != nullptr; }
    // Called on the analysis thread before it starts (tests hold it here).
    std::function<void()> analysisGate;
    // The free space of an output's disk in megabytes (tests stand in for a full disk).
    std::function<qint64(const QString&)> freeSpaceMb;
    // Message boxes go through here, so that tests can answer them.
    std::function<bool(const QString& title, const QString& text, bool question)> ask;

    // The interface language code (`Langue`), as chosen at start or in the preferences.
    QString Langue = QStringLiteral("en");
    // After a language was applied: the texts the window composes, written anew.
    void languageApplied();
    // The uninstall command ran: closing must not write the settings key back.
    void markUninstalled() { m_uninstalled = true; }
    // The single-instance lock this program holds on its working directory.
    void setInstanceLock(InstanceLock* lock) { m_instanceLock = lock; }
    // Before the working set moves: the lock follows to the new folder. Empty when it did, else
    // why not (another Vireo, or a run left by one, works there); the old lock is then kept.
    QString lockWorkingDirectory(const QString& folder);
    // The working set now lives in this folder.
    void moveWorkingDirectory(const QString& folder);

    // cz, the close handling: settings saved, generated files and step values removed.
    void cz();

  signals:
    void analysisFinished();
    void runFinished(bool stopped);
    // The device update showed another device (the help window's player link follows it).
    void deviceShown(const QString& device);
    // The working set moved to another folder; the windows that write there follow it.
    void workingDirectoryMoved(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The dialogs of the buttons; each hands its answer to the handler above.
    void browseSources();
    void browseOutput();
    void browseSubtitles();
    void browseFileToResync();
    void browseFileToPlay();
    void browseListToOpen();
    void browseListToSave();
    void browseSettingsToOpen();
    void browseSettingsToSave();
    void openCutDialog();
    void openFileInformation();

    void buildControls();
    void buildSwitches();
    void buildStepFour();
    void buildStatusBar();
    void buildHiddenState();
    void refreshHiddenState();
    void setTabChain();
    void coverSwitches(bool covered);
    void connectControls();
    void refresh();
    void refreshTaskView(int select = -1);
    void refreshDevice();
    void analysisEnded();
    void startAnalysis(std::function<void()> work);
    bool message(const QString& title, const QString& text, bool question = false);
    void saveSettingsNow();
    bool startRun(bool preview);
    void runEnded(bool stopped);
    void finishPreview();
    void notifyRunEnd(bool stopped, int tasks);
    void FormCreate();

    ValueStore& m_store;
    QString m_workDir;
    QStringList m_userListFiles; // the list files loaded or saved: no task may write over them
    DebugLog m_log;
    MainWindowTexts m_texts;
    SettingsModel m_settings;
    NextTask m_task;
    TaskList m_list;
    std::unique_ptr<EncodingRun> m_run;
    Preview m_preview;
    QString m_argument;
    QString m_deviceShown;
    InstanceLock* m_instanceLock = nullptr;
    int Fois = 0;
    bool m_closing = false;
    bool m_uninstalled = false;
    QThread* m_analysis = nullptr;
    QList<std::function<void()>> m_afterAnalysis;

    TForm2* m_progress = nullptr; // the windows live as long as this one
    TForm5* m_streams = nullptr;
    TForm8* m_end = nullptr;
    TForm11* m_devices = nullptr;
    static QString notStorableText(const QString& path);
    TForm4* m_cut = nullptr;
    TForm7* m_information = nullptr;
    TForm3* m_handheldDimensions = nullptr;
    TForm9* m_screenDimensions = nullptr;

    // Controls, named as the language files name them.
    QLineEdit *Edit4, *Edit5, *Edit3;
    QPushButton *Button1, *dxButton21, *dxButton17, *dxButton22, *dxButton2;
    QSlider *ScrollBar1, *ScrollBar2, *ScrollBar4, *ScrollBar5, *ScrollBar6, *ScrollBar7;
    QLabel *Label5, *Label13, *Label11, *Label18, *Label20, *Label21, *Label25;
    QLabel *Label4, *Label12, *Label10, *Label19, *Label22, *Label24;
    QLabel* Label8;  // size estimate
    QLabel* Label7;  // output size
    QLabel* Label9;  // device
    QLabel* Label28; // orientation caption
    QWidget* Panel2; // advanced audio panel
    QLabel *StaticText1, *StaticText2, *StaticText3, *Label29, *Label30;
    QScrollBar *UpDown1, *UpDown2, *UpDown3;
    QToolButton* AudioToggle;
    QPushButton *dxButton6, *dxButton18, *dxButton11, *dxButton16, *dxButton3, *dxButton1;
    QWidget* Panel1; // step 4
    QPushButton *dxButton7, *dxButton10, *dxButton8, *dxButton9;
    QListWidget* ListBox4;
    QToolButton* DeviceButton;
    QToolButton* OrientationPictures[3]; // Gauche, Normal, Droite
    std::map<Switch, QCheckBox*> m_switchBoxes;
    QPushButton *dxButton19, *dxButton20, *dxButton14, *dxButton4;
    QPushButton *dxButton12, *dxButton13, *dxButton15, *dxButton5;
    QLabel* m_statusPanels[10];
    // Hidden state: Edit1, Edit2 and the lists ListBox1 ... ListBox8 (ListBox4 is the view).
    QLineEdit *Edit1, *Edit2;
    std::map<QString, QListWidget*> m_hiddenLists;

    TaskPanelAnimation m_taskPanel;
    AudioPanelAnimation m_audioPanel;
    QTimer* m_taskPanelTimer;
    QTimer* m_audioPanelTimer;
};

} // namespace vireo
