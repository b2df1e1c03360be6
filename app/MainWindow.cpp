/*
 * Keeps the main window's controls in step with the settings, the next task and the task list. A
 * control's signal writes into the model through the connections made in connectControls, and
 * refresh then copies the model back into the controls without setting off those handlers again.
 * While a source analysis runs, refresh does nothing, because the analysis thread is using the
 * model. The other windows are handed over after construction through the set functions, and the
 * open functions return quietly while theirs is missing. Two timers drive the sliding panels step
 * by step.
 */
#include "app/MainWindow.h"
#include "app/FitTexts.h"

#include "app/ApplyLanguage.h"
#include "app/CutWindow.h"
#include "app/DeviceChooser.h"
#include "app/DevicePictures.h"
#include "app/DimensionWindows.h"
#include "app/EndWindow.h"
#include "app/FileInfoWindow.h"
#include "app/VideoWindow.h"
#include "pipeline/EncodingRun.h"
#include "platform/FreeSpace.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "settings/DeviceCatalogue.h"
#include "settings/Quality.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

namespace vireo {

namespace {

// The frame-rate field's key filter: digits, one decimal comma, full stops.
class FramerateValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Never answers Intermediate: a text is either accepted or the key press is refused. "23,976"
    // passes, "1,2,3" does not, and an empty field is acceptable. Full stops are not counted.
    State validate(QString& text, int&) const override {
        if (text.count(u',') > 1)
            return Invalid;
        for (QChar c : text)
            if (!c.isDigit() && c != u',' && c != u'.')
                return Invalid;
        return Acceptable;
    }
};

} // namespace

// The order matters: the controls must exist before they are connected, and refresh writes to
// nearly all of them. m_task refers to m_settings, which is declared before it in the class and so
// is constructed first.
TForm1::TForm1(ValueStore& store, const QString& workDir, QWidget* parent)
    : QWidget(parent), m_store(store), m_workDir(workDir), m_task(m_settings) {
    freeSpaceMb = EspaceLibreMo;
    ask = [this](const QString& title, const QString& text, bool question) {
        return message(title, text, question);
    };
    buildControls();
    connectControls();
    FormCreate();
    refresh();
}

// The analysis thread works on members of this window, so it must have ended before they are
// destroyed.
TForm1::~TForm1() {
    if (m_analysis) {
        m_analysis->wait();
        delete m_analysis;
    }
}

// Meant to be called once: each call adds connections, and a second one with the same windows
// would run deviceChosen and finishPreview twice per signal. Either of these two windows may be
// null and is then left unconnected.
void TForm1::setWindows(TForm2* progress, TForm5* streams, TForm8* end, TForm11* devices) {
    m_progress = progress;
    m_streams = streams;
    m_end = end;
    m_devices = devices;
    if (m_devices)
        connect(m_devices, &TForm11::deviceChosen, this, &TForm1::deviceChosen);
    if (m_end)
        connect(m_end, &TForm8::previewHandedOver, this, &TForm1::finishPreview);
}

void TForm1::setDimensionDialogs(TForm3* handheld, TForm9* screen) {
    m_handheldDimensions = handheld;
    m_screenDimensions = screen;
    // The casts give both dialogs their common base type, which the list needs.
    for (DimensionWindow* dialog :
         {static_cast<DimensionWindow*>(handheld), static_cast<DimensionWindow*>(screen)})
        // A source the player cannot open is said so; the dialog then shows frame pictures.
        connect(dialog, &DimensionWindow::sourceCannotPlay, this, [this] {
            // The last argument, false, makes this a plain notice whose answer is not used.
            ask(QStringLiteral("Vireo"),
                dialogText(this, "Lang_NoCodec",
                           QStringLiteral("No suitable codec found for your input movie. I'm "
                                          "extracting a random frame of the movie.")),
                false);
        });
}

// Picks by the device held in the settings at the time of the call, so the answer can change
// whenever another device is chosen. It is null until setDimensionDialogs has been called.
DimensionWindow* TForm1::dimensionDialog() const {
    if (dimensionStyleFor(m_settings.device()) == DimensionStyle::Screen)
        return m_screenDimensions;
    return m_handheldDimensions;
}

void TForm1::openDimensionDialog() {
    DimensionWindow* dialog = dimensionDialog();
    if (!dialog)
        return;
    NettoyerJPG(m_workDir);
    // Checked before the window is disabled, so this early return leaves nothing to undo and the
    // message box still gets the window as its parent.
    if (m_task.sourceField.isEmpty()) {
        ask(QStringLiteral("Vireo"), m_texts.Lang_EmptyField, false);
        return;
    }
    setEnabled(false);
    // When the dialog did not open, the main window is enabled again here; otherwise it would stay
    // locked with nothing to close.
    if (!dialog->openDialog())
        setEnabled(true);
}

void TForm1::openDeviceChooser() {
    if (!m_devices)
        return;
    m_audioPanel.close();
    // The timer carries out the closing on screen: Panel2 is moved only by its timeout handler.
    m_audioPanelTimer->start();
    m_devices->openFromDeviceButton();
}

// The size is looked up for the device the settings hold after chooseDevice, not for the argument,
// so the text matches what the model took.
void TForm1::deviceChosen(const QString& device) {
    chooseDevice(device);
    ask(QStringLiteral("Vireo"),
        m_texts.Lang_DeviceDimensions + u' ' + getResolution(m_settings.device()), false);
}

void TForm1::setSourceDialogs(TForm4* cut, TForm7* information) {
    m_cut = cut;
    m_information = information;
}

void TForm1::openCutDialog() {
    if (!m_cut)
        return;
    // As in openDimensionDialog, an empty source is reported before the window is disabled.
    if (m_task.sourceField.isEmpty()) {
        ask(QStringLiteral("Vireo"), m_texts.Lang_EmptyField, false);
        return;
    }
    setEnabled(false);
    m_cut->openDialog();
}

void TForm1::openFileInformation() {
    if (!m_information)
        return;
    setEnabled(false);
    m_information->openWindow();
}

// The default behind ask. A question returns true only for Yes, so dismissing the box counts as
// No; a notice always returns true. Both block until the user has answered.
bool TForm1::message(const QString& title, const QString& text, bool question) {
    // A disabled window would disable its message box too.
    QWidget* parent = isEnabled() ? this : nullptr;
    if (question)
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    QMessageBox::information(parent, title, text);
    return true;
}

// Model changes lead to refresh, and control changes lead to the model. Called once, from the
// constructor, since a repeat would double every connection.
void TForm1::connectControls() {
    connect(&m_settings, &SettingsModel::changed, this, &TForm1::refresh);
    connect(&m_task, &NextTask::changed, this, &TForm1::refresh);
    connect(&m_settings, &SettingsModel::saveRequested, this, &TForm1::saveSettingsNow);
    connect(&m_settings, &SettingsModel::advancedAudioPanelCloseRequested, this, [this] {
        m_audioPanel.close();
        m_audioPanelTimer->start();
    });

    // The same pairs stand in refresh: a slider added to only one of the two lists would either
    // not be shown or not be heard.
    const std::pair<Slider, QAbstractSlider*> sliders[] = {
        {Slider::VideoQuality, ScrollBar1}, {Slider::AudioQuality, ScrollBar2},
        {Slider::Brightness, ScrollBar4},   {Slider::Volume, ScrollBar5},
        {Slider::Colours, ScrollBar6},      {Slider::Contrast, ScrollBar7},
        {Slider::SampleRate, UpDown1},      {Slider::AudioBitrate, UpDown2},
        {Slider::Channels, UpDown3}};
    // The init capture copies the id, as a structured binding cannot be captured by name in C++17.
    for (const auto& [id, bar] : sliders)
        connect(bar, &QAbstractSlider::valueChanged, this, [this, id = id](int value) {
            m_settings.setValue(id, value);
            // The estimate is renewed before refresh, which displays it in Label8.
            m_task.refreshEstimate();
            refresh();
        });
    // Uses clicked because setChecked does not emit it: refresh can set the boxes without the
    // change counting as the user's.
    for (const auto& [id, box] : m_switchBoxes)
        connect(box, &QCheckBox::clicked, this,
                [this, id = id](bool on) { m_settings.toggleByUser(id, on); });

    Edit3->setValidator(new FramerateValidator(Edit3));
    // textEdited is emitted for typing only, not for setText, so the text written by refresh does
    // not come back here.
    connect(Edit3, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_settings.setFramerateFieldText(text);
        refresh();
    });

    connect(Button1, &QPushButton::clicked, this, &TForm1::browseSources);
    connect(dxButton2, &QPushButton::clicked, this, &TForm1::browseOutput);
    connect(dxButton21, &QPushButton::clicked, this, &TForm1::browseSubtitles);
    connect(dxButton12, &QPushButton::clicked, this, &TForm1::browseFileToResync);
    connect(dxButton13, &QPushButton::clicked, this, &TForm1::browseFileToPlay);
    connect(dxButton16, &QPushButton::clicked, this, &TForm1::preview);
    connect(dxButton3, &QPushButton::clicked, this, &TForm1::addToList);
    connect(dxButton1, &QPushButton::clicked, this, &TForm1::directEncode);
    connect(dxButton4, &QPushButton::clicked, this, &TForm1::encodeAll);
    connect(dxButton8, &QPushButton::clicked, this, &TForm1::removeLine);
    connect(dxButton9, &QPushButton::clicked, this, &TForm1::resetList);
    connect(dxButton7, &QPushButton::clicked, this, &TForm1::browseListToOpen);
    connect(dxButton10, &QPushButton::clicked, this, &TForm1::browseListToSave);
    connect(dxButton19, &QPushButton::clicked, this, &TForm1::browseSettingsToOpen);
    connect(dxButton20, &QPushButton::clicked, this, &TForm1::browseSettingsToSave);
    connect(dxButton14, &QPushButton::clicked, this, &TForm1::toggleTaskPanel);
    connect(dxButton11, &QPushButton::clicked, this, &TForm1::openCutDialog);
    connect(dxButton17, &QPushButton::clicked, this, &TForm1::openFileInformation);
    connect(dxButton5, &QPushButton::clicked, this, &QWidget::close);
    connect(AudioToggle, &QToolButton::clicked, this, &TForm1::toggleAudioPanel);
    for (QToolButton* picture : OrientationPictures)
        connect(picture, &QToolButton::clicked, this, &TForm1::orientationClicked);

    connect(DeviceButton, &QToolButton::clicked, this, &TForm1::openDeviceChooser);
    connect(dxButton6, &QPushButton::clicked, this, &TForm1::openDimensionDialog);

    connect(m_taskPanelTimer, &QTimer::timeout, this, [this] {
        // The last step still falls through to the geometry below, so the panel lands on its final
        // position after the timer has stopped.
        if (!m_taskPanel.step()) {
            m_taskPanelTimer->stop();
            dxButton14->setToolTip(QString());
            // An end height above 200 counts as the list lying over the switches.
            coverSwitches(m_taskPanel.height > 200);
        }
        ListBox4->setGeometry(392, m_taskPanel.top, 401, m_taskPanel.height);
        // One pixel taller than the list's top, so the two overlap by a row: with top at 100,
        // Panel1 covers rows 0 to 100 and the list begins at row 100.
        Panel1->setGeometry(384, 0, 425, m_taskPanel.top + 1);
    });
    connect(m_audioPanelTimer, &QTimer::timeout, this, [this] {
        // The step is taken before the move, so Panel2 also gets its final position; the toggle's
        // text, its place and the keyboard focus change only once the movement has ended.
        const bool moving = m_audioPanel.step();
        Panel2->move(m_audioPanel.left, 208);
        if (!moving) {
            m_audioPanelTimer->stop();
            const bool open = m_audioPanel.isOpen();
            AudioToggle->setText(open ? QStringLiteral("<") : QStringLiteral(">"));
            AudioToggle->move(open ? 0 : 346, 1);
            // The spins are out of sight while the panel is shut: the keyboard skips them.
            for (QScrollBar* spin : {UpDown1, UpDown2, UpDown3})
                spin->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
            // The open panel lies over the audio quality slider.
            ScrollBar2->setFocusPolicy(open ? Qt::NoFocus : Qt::StrongFocus);
            Label8->move(192, open ? 184 : 196);
        }
    });
    setAcceptDrops(true);
}

// Only sets the direction and starts the timer; the geometry changes in the timeout handler.
void TForm1::toggleTaskPanel() {
    dxButton14->setToolTip(QString());
    m_taskPanel.toggle();
    m_taskPanelTimer->start();
}

void TForm1::toggleAudioPanel() {
    if (m_audioPanel.isOpen())
        m_audioPanel.close();
    else
        m_audioPanel.open();
    m_audioPanelTimer->start();
}

// Runs whenever the settings model asks to be saved. A failed write goes to the log only, without
// disturbing the user.
void TForm1::saveSettingsNow() {
    if (!SaveConfig(m_settings, m_store))
        m_log.deb(QStringLiteral("SaveConfig : the settings key could not be written"));
}

// Fitting comes second because refresh writes new texts, whose widths are what has to fit.
void TForm1::languageApplied() {
    refresh();
    fitTexts(this);
}

// Rewrites the controls from the model and can be called at any time on the interface thread. A
// call during an analysis is dropped, not queued, so another refresh is needed once it has ended.
void TForm1::refresh() {
    if (analysing())
        return; // the analysis thread owns the model until it ends
    const SettingsModel& s = m_settings;
    const std::pair<Slider, QAbstractSlider*> sliders[] = {
        {Slider::VideoQuality, ScrollBar1}, {Slider::AudioQuality, ScrollBar2},
        {Slider::Brightness, ScrollBar4},   {Slider::Volume, ScrollBar5},
        {Slider::Colours, ScrollBar6},      {Slider::Contrast, ScrollBar7},
        {Slider::SampleRate, UpDown1},      {Slider::AudioBitrate, UpDown2},
        {Slider::Channels, UpDown3}};
    for (const auto& [id, bar] : sliders) {
        // Without the block, a new range could clamp the old value and send it to the model as if
        // the user had moved the slider: 50 under a new maximum of 40 would store 40.
        const QSignalBlocker block(bar);
        // The range goes first, since setValue clamps to the range in force.
        bar->setRange(s.minimum(id), s.maximum(id));
        bar->setValue(s.value(id));
        bar->setEnabled(s.isEnabled(id));
    }
    const int video = s.value(Slider::VideoQuality);
    Label5->setText(QString::number(video));
    const QString bitrate = QStringLiteral("Bitrate : ") + QString::number(videoBitrateKbps(video));
    ScrollBar1->setToolTip(bitrate);
    Label4->setToolTip(QString::number(videoBitrateKbps(video)) + QStringLiteral(" kbps"));
    const int audio = s.value(Slider::AudioQuality);
    Label13->setText(QString::number(audio));
    ScrollBar2->setToolTip(QLatin1String(audioQualityRow(audio).hint));
    Label12->setToolTip(ScrollBar2->toolTip());
    Label11->setText(QString::number(s.value(Slider::Brightness)));
    const int colours = s.value(Slider::Colours);
    // Position 36 is the neutral middle, shown as a sign and a distance: 40 gives "+" and "4", 30
    // gives "-" and "6", and 36 itself gives "+" and "0".
    Label20->setText(colours >= 36 ? QStringLiteral("+") : QStringLiteral("-"));
    Label21->setText(QString::number(colours >= 36 ? colours - 36 : 36 - colours));
    Label25->setText(QString::number(s.value(Slider::Contrast)));
    const int volume = s.value(Slider::Volume);
    Label18->setText(QString::number(volume));
    // From 100 on the number has a third digit, and Label19 moves 8 pixels to the left.
    Label19->move(volume >= 100 ? 0 : 8, 262);
    StaticText1->setText(s.sampleRateText());
    Label29->setText(s.sampleRateUnit());
    StaticText2->setText(s.audioBitrateText());
    StaticText3->setText(s.channelText());

    for (const auto& [id, box] : m_switchBoxes) {
        box->setChecked(s.isOn(id));
        box->setEnabled(s.isEnabled(id));
    }
    // Written only when different, because setText puts the cursor at the end and would disturb
    // someone typing in the middle of the field.
    if (Edit3->text() != s.framerateFieldText())
        Edit3->setText(s.framerateFieldText());
    Edit3->setVisible(s.isFramerateFieldVisible());
    Edit3->setEnabled(s.isEnabled(Control::FramerateField));
    dxButton6->setEnabled(s.isEnabled(Control::ResizeButton));
    dxButton18->setEnabled(s.isEnabled(Control::CroppingButton));
    dxButton21->setEnabled(s.isEnabled(Control::SubtitlesButton));
    AudioToggle->setEnabled(s.isEnabled(Control::AdvancedAudioToggle));
    dxButton17->setEnabled(m_task.fileInfoEnabled);
    dxButton11->setEnabled(m_task.cutEnabled);
    dxButton21->setToolTip(m_task.subtitleHint.isEmpty() ? m_texts.Lang_ChooseSubtitles
                                                         : m_task.subtitleHint);

    Edit4->setText(m_task.sourcesText());
    Edit5->setText(m_task.outputsText);
    refreshHiddenState();
    Edit4->setToolTip(Edit4->text());
    Edit5->setToolTip(Edit5->text());
    QString width = s.vidL();
    // hauteur replaces the height unless it is empty or "0". With vidL 320 and vidH 240, a hauteur
    // of 176 shows 320x176, and "0" shows 320x240.
    QString height = s.hauteur().isEmpty() || s.hauteur() == u"0" ? s.vidH() : s.hauteur();
    // A crop that narrows the output (its height would pass the device's) shows the narrower width.
    if (const std::optional<QSize> cropped = m_task.croppedSize()) {
        width = QString::number(cropped->width());
        height = QString::number(cropped->height());
    }
    Label7->setText(m_texts.Lang_VideoSize + QStringLiteral(" : ") + width + u'x' + height);
    // Below a Vidsize of 2 the label is emptied, so no estimate from an earlier source stays on
    // view.
    Label8->setText(m_task.Vidsize < 2
                        ? QString()
                        : sizeEstimateLabel(m_task.Taille_estimee(), m_texts.Lang_Finalsize));

    StatusBarInput bar;
    bar.vidL = s.vidL();
    bar.vidH = s.vidH();
    // Passed on as it stands, empty or "0" included, without the fallback to vidH used for Label7.
    bar.hauteur = s.hauteur();
    bar.videoPosition = video;
    bar.framerateOverride = s.isOn(Switch::FramerateOverride);
    bar.framerate = s.framerate();
    bar.sampleRateText = s.sampleRateText();
    bar.sampleRateUnit = s.sampleRateUnit();
    bar.channelText = s.channelText();
    bar.audioBitrateText = s.audioBitrateText();
    bar.dimensionsText = m_texts.Lang_Dimensions;
    const QList<StatusPanel> panels = MAJBar(bar);
    // Bounded by the ten labels and by the panels returned; with fewer panels the remaining labels
    // keep their old text.
    for (int i = 0; i < 10 && i < panels.size(); ++i)
        m_statusPanels[i]->setText(panels[i].text);
    refreshDevice();
}

// Called at the end of refresh, so it runs on nearly every model change and must stay cheap to
// repeat.
void TForm1::refreshDevice() {
    const QString& device = m_settings.device();
    Label9->setText(m_texts.Lang_DeviceType + u' ' + device);
    // "Archos AV100/AV300 series" after a long prefix runs into the device's picture.
    fitText(Label9);
    const QIcon picture = devicePicture(m_workDir, device);
    DeviceButton->setIcon(picture);
    // Without its picture the button still says which device it is.
    DeviceButton->setText(picture.isNull() ? QLatin1String(deviceInfo(device).shortName)
                                           : QString());
    DeviceButton->setIconSize(QSize(60, 60));
    DeviceButton->setToolTip(device);
    const QString& orientation = m_settings.orientation();
    // Gives the index into OrientationPictures: 0 for "Gauche", 2 for "Droite", and the middle
    // picture, 1, for every other text.
    const int shown = orientation == u"Gauche" ? 0 : orientation == u"Droite" ? 2 : 1;
    // Only a device that can turn offers an orientation: its label and the one picture of the
    // orientation it has.
    const bool turns = deviceInfo(device).rotating;
    Label28->setVisible(turns);
    for (int i = 0; i < 3; ++i) {
        OrientationPictures[i]->setVisible(turns && i == shown);
        OrientationPictures[i]->setEnabled(turns);
        OrientationPictures[i]->setToolTip(orientation);
    }
    if (device != m_deviceShown) {
        // Stored before the signal goes out, so a receiver that causes another refresh does not
        // set it off again. The constructor already refreshes, so receivers connected later hear
        // only of later changes.
        m_deviceShown = device;
        emit deviceShown(device);
    }
}

void TForm1::refreshTaskView(int select) {
    ListBox4->clear();
    // A preview leaves the shown list alone: it is the list that comes back.
    ListBox4->addItems(m_preview.active() ? m_preview.savedList().displayLines()
                                          : m_list.displayLines());
    // The default of -1, or a row past the end after a removal, selects nothing.
    if (select >= 0 && select < ListBox4->count())
        ListBox4->setCurrentRow(select);
    refreshHiddenState();
}

// Copies the fields, records and log lines into the controls of the hidden state. refreshTaskView
// calls it too, so these follow the task list without a full refresh.
void TForm1::refreshHiddenState() {
    Edit1->setText(m_task.sourceField);
    Edit2->setText(m_task.outputField);
    auto fill = [this](const char* name, const QStringList& lines) {
        // The name must be a key of m_hiddenLists, as at throws for an unknown one.
        QListWidget* list = m_hiddenLists.at(QLatin1String(name));
        // Equal counts are checked first, so item(i) exists for every line compared; an unchanged
        // list then keeps its items instead of being rebuilt on each refresh.
        if (list->count() == lines.size()) {
            bool same = true;
            for (int i = 0; same && i < lines.size(); ++i)
                same = list->item(i)->text() == lines[i];
            if (same)
                return;
        }
        list->clear();
        list->addItems(lines);
    };
    QStringList records;
    for (const TaskRecord& record : m_list.records())
        records << record.toLine();
    // Comes from m_list even during a preview, whereas ListBox4 then shows the saved list.
    fill("ListBox1", records);
    fill("ListBox5", m_task.sources);
    fill("ListBox6", m_task.outputs);
    fill("ListBox8", m_log.lines());
}

} // namespace vireo
