/*
 * Lets the user crop the source picture with four sliders and stores the result in the next task.
 * The sliders hold the state: curtains() derives the covered borders from them, placeCurtains
 * draws those, and MAJCrop writes crop and output height to m_task. openDialog must run first,
 * since it sets the frame, the slider ranges and the drawing scale the rest works with. Hand
 * moves, the detection and the ratio lock end in sliderChanged or cropChanged, so the task follows
 * at once. If the player cannot open the source, pictures from Panel5 take its place.
 */
#include "app/CropWindow.h"

#include "app/ApplyLanguage.h"
#include "app/FitTexts.h"
#include "app/FrameStrip.h"
#include "app/VideoWindow.h"
#include "platform/WorkingDirectory.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"
#include "task/ScriptShellJob.h"
#include "vocabulary/ToolContract.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <cmath>

namespace vireo {

namespace {

// Where the preview stands; the Part's positions of the controls are counted from its size.
constexpr int kPreviewLeft = 8;
constexpr int kPreviewTop = 24;
constexpr int kStripWidth = 362;
constexpr int kStripHeight = 40;
// The window's title bar and borders, around the client area that has to fit on the screen.
constexpr QSize kWindowFrame(16, 48);

QWidget* curtain(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    // A plain child widget paints no background by default; without this the blue would not show
    // and the curtain would hide nothing.
    panel->setAutoFillBackground(true);
    QPalette blue = panel->palette();
    blue.setColor(QPalette::Window, QColor(40, 70, 200));
    panel->setPalette(blue);
    return panel;
}

QSlider* slider(QWidget* parent, const char* name, Qt::Orientation orientation) {
    auto* s = new QSlider(orientation, parent);
    s->setObjectName(QLatin1String(name));
    // Vertical sliders count downwards, as the curtains grow from the top.
    s->setInvertedAppearance(orientation == Qt::Vertical);
    return s;
}

} // namespace

// The task is held by reference and has to outlive the dialog. main may be null: the built-in
// wording is used then, and the information line gets no step captions.
TForm10::TForm10(NextTask& task, const QString& workDir, const QWidget* main, QWidget* parent)
    : QDialog(parent), m_task(task), m_workDir(workDir), m_main(main),
      m_detection(new ScriptShellJob(this)) {
    setObjectName(QStringLiteral("Form10"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Cropping"));
    tell = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    programClosing = [] { return false; };

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));

    // Made before the video window, which covers the same rectangle: Qt stacks later siblings on
    // top, so the frame stays beneath the picture.
    DSVideoFrame = new QWidget(this);
    DSVideoFrame->setObjectName(QStringLiteral("DSVideoFrame"));
    DSVideoWindowEx1 = new VideoWindow(this);
    DSVideoWindowEx1->setObjectName(QStringLiteral("DSVideoWindowEx1"));
    Panel1 = curtain(this, "Panel1");
    Panel2 = curtain(this, "Panel2");
    Panel3 = curtain(this, "Panel3");
    Panel4 = curtain(this, "Panel4");

    DSTrackBar1 = new PlayerTrackBar(*DSVideoWindowEx1, this);
    DSTrackBar1->setObjectName(QStringLiteral("DSTrackBar1"));

    TrackBar1 = slider(this, "TrackBar1", Qt::Horizontal);
    TrackBar2 = slider(this, "TrackBar2", Qt::Vertical);
    TrackBar3 = slider(this, "TrackBar3", Qt::Horizontal);
    TrackBar4 = slider(this, "TrackBar4", Qt::Vertical);
    for (QSlider* s : {TrackBar1, TrackBar3})
        connect(s, &QSlider::valueChanged, this, [this] { sliderChanged(false); });
    // The flag lets sliderChanged recompute the ratio; the side sliders pass false because the
    // ratio step moves them itself.
    for (QSlider* s : {TrackBar2, TrackBar4})
        connect(s, &QSlider::valueChanged, this, [this] { sliderChanged(true); });

    dxButton1 = new QPushButton(this);
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    connect(dxButton1, &QPushButton::clicked, this, &QDialog::close);
    dxButton2 = new QPushButton(this);
    dxButton2->setObjectName(QStringLiteral("dxButton2"));
    connect(dxButton2, &QPushButton::clicked, this, &TForm10::autoDetect);

    dxCheckbox5 = new QCheckBox(QStringLiteral("Resize automatically"), this);
    dxCheckbox5->setObjectName(QStringLiteral("dxCheckbox5"));
    dxCheckbox5->setToolTip(QStringLiteral("Resize video in order to keep the aspect ratio"));
    // setChecked, with which applyModes sets the boxes, does not emit clicked, so applying a mode
    // does not start another round.
    connect(dxCheckbox5, &QCheckBox::clicked, this,
            [this] { applyModes(automaticDimensionsClicked(ComboState)); });
    sCheckbox1 = new QCheckBox(QStringLiteral("Automatic Ratio :"), this);
    sCheckbox1->setObjectName(QStringLiteral("sCheckbox1"));
    sCheckbox1->setToolTip(
        QStringLiteral("Preserve the selected ratio when cutting the picture borders"));
    connect(sCheckbox1, &QCheckBox::clicked, this,
            [this] { applyModes(ratioLockClicked(ComboState)); });
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(kCropRatios);
    ComboBox1->setVisible(false);
    // Connected after addItems, whose first entry moves the index from -1 to 0 and would run
    // ratioChosen with no frame set yet.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm10::ratioChosen);

    Panel5 = new FrameStrip(m_workDir, QStringLiteral("Image%1"), this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    connect(Panel5, &FrameStrip::framesShown, this, &TForm10::framesWritten);
    connect(Panel5, &FrameStrip::pictureChosen, this, &TForm10::playPicture);

    VideoPlayback& playback = DSVideoWindowEx1->playback();
    // The same player shows the frame pictures later. Clearing the flag keeps a failure of one of
    // those from starting the fallback again.
    connect(&playback, &VideoPlayback::opened, this, [this] { m_openingSource = false; });
    connect(&playback, &VideoPlayback::openFailed, this, [this] {
        if (m_openingSource && isVisible())
            showFramePictures();
        m_openingSource = false;
    });
    connect(m_detection, &ScriptShellJob::finished, this, &TForm10::detectionEnded);
}

// Falls back in two cases: no main window, or a text the language file left empty, which
// dialogText hands back as it is.
QString TForm10::mainText(const char* key, const QString& fallback) const {
    const QString text = m_main ? dialogText(m_main, key, fallback) : fallback;
    return text.isEmpty() ? fallback : text;
}

bool TForm10::openDialog() {
    // The player is mute by nature; the old frame pictures go, the strip waits for new ones.
    NettoyerJPG(m_workDir);
    DSTrackBar1->setVisible(true);
    Panel5->setVisible(false);
    Panel5->clear();
    if (m_task.sourceField.isEmpty())
        return false;

    const SettingsModel& s = m_task.settings();
    m_frame =
        cropFrame(m_task.VidInfo.dsMediaVideoWidth.toInt(),
                  m_task.VidInfo.dsMediaVideoHeight.toInt(), s.vidL().toInt(), s.vidH().toInt());
    m_openingSource = true;
    VideoPlayback& playback = DSVideoWindowEx1->playback();
    playback.open(m_task.sourceField);

    // The dialog stands at its screen's top-left corner; a very wide source is drawn smaller
    // so that the controls beside it stay on the screen.
    const QScreen* onScreen = screen();
    m_shownScale =
        onScreen ? previewDisplayScale(m_frame, onScreen->availableGeometry().size() - kWindowFrame)
                 : 1.0;
    layOut();
    // A slider clamps its value to its range, so this source's ranges must stand before the values
    // are set. setSliders then stores a fresh crop through MAJCrop, in place of the one the task
    // held; a ratio lock still checked from the last time is applied as well.
    TrackBar1->setRange(0, m_frame.horizontalMaximum());
    TrackBar3->setRange(0, m_frame.horizontalMaximum());
    TrackBar2->setRange(0, m_frame.verticalMaximum());
    TrackBar4->setRange(0, m_frame.verticalMaximum());
    setSliders(noCrop(m_frame), true);

    dxButton1->setText(mainText("Lang_SaveSettings", QStringLiteral("Save settings")));
    dxButton1->setToolTip(dxButton1->text());
    dxButton2->setText(mainText("Lang_AutomaticCropping", QStringLiteral("Autodetection")));
    dxButton2->setToolTip(mainText("Lang_AutomaticCroppingHint",
                                   QStringLiteral("Automatically detect black borders")));

    const int W = shown(m_frame.W), H = shown(m_frame.H);
    // The controls beside the picture reach down to 346 (TrackBar4: 266 + 80), so a low picture
    // still gets a window of 380: a drawn height of 240 gives 380, one of 300 gives 300 +
    // kCropControlsHeight.
    setFixedSize(W + kCropControlsWidth, H > 280 ? H + kCropControlsHeight : 380);
    // The switches are placed beside the picture only now: "Automatisches Verhältnis :" is
    // fitted to the room left before the ratio list.
    for (QWidget* control : {static_cast<QWidget*>(dxCheckbox5), static_cast<QWidget*>(sCheckbox1)})
        fitText(control);
    show();
    raise();
    activateWindow();
    playback.play();
    return true;
}

// For drawing alone: the crop is computed from the unscaled values. Rounds to the nearest pixel,
// so at a scale of 0.5 a length of 361 becomes 181.
int TForm10::shown(int previewPixels) const {
    return int(std::lround(previewPixels * m_shownScale));
}

void TForm10::layOut() {
    const int W = shown(m_frame.W), H = shown(m_frame.H);
    Label1->setGeometry(kPreviewLeft, 4, W + 264, 18);
    DSVideoFrame->setGeometry(kPreviewLeft, kPreviewTop, W, H);
    DSVideoWindowEx1->setGeometry(kPreviewLeft, kPreviewTop, W, H);
    dxButton1->setGeometry(W + 28, 24, 240, 30);
    dxButton2->setGeometry(W + 28, 60, 240, 30);
    dxCheckbox5->setGeometry(W + 28, 100, 240, 22);
    sCheckbox1->setGeometry(W + 28, 126, 168, 22);
    ComboBox1->setGeometry(W + 200, 125, 68, 24);
    TrackBar2->setGeometry(W + 120, 158, 24, 80);
    TrackBar1->setGeometry(W + 32, 240, 84, 24);
    TrackBar3->setGeometry(W + 168, 240, 84, 24);
    TrackBar4->setGeometry(W + 120, 266, 24, 80);

    DSTrackBar1->setGeometry(kPreviewLeft, H + 30, W, 24);
    // The strip shares the row of the track bar, and one of the two is hidden at a time. A drawn
    // width of 640 gives a strip of 362 at 8 + 139 = 147; a width of 320 gives 320 at 8.
    const int stripWidth = W > kStripWidth ? kStripWidth : W;
    const int stripLeft = W > kStripWidth ? kPreviewLeft + (W - kStripWidth) / 2 : kPreviewLeft;
    Panel5->move(stripLeft, H + 30);
    Panel5->layOut(stripWidth, kStripHeight);
}

CropSliders TForm10::sliders() const {
    return {TrackBar1->value(), TrackBar3->value(), TrackBar2->value(), TrackBar4->value()};
}

Curtains TForm10::curtains() const {
    return curtainsOf(m_frame, sliders());
}

bool TForm10::detecting() const {
    return m_detection->isRunning();
}

bool TForm10::grabbingFrames() const {
    return Panel5->grabbing();
}

const QStringList& TForm10::thumbnails() const {
    return Panel5->thumbnails();
}

// Sets all four sliders as one step. With signals on, each setValue would store a crop mixed from
// new and old borders; blocked, the handling runs once per direction at the end. The vertical call
// comes last, as it may run the ratio, which reads all four values.
void TForm10::setSliders(const CropSliders& s, bool runChanges) {
    const CropSliders c = clamped(m_frame, s);
    for (QSlider* slider : {TrackBar1, TrackBar2, TrackBar3, TrackBar4})
        slider->blockSignals(true);
    TrackBar1->setValue(c.left);
    TrackBar3->setValue(c.right);
    TrackBar2->setValue(c.top);
    TrackBar4->setValue(c.bottom);
    for (QSlider* slider : {TrackBar1, TrackBar2, TrackBar3, TrackBar4})
        slider->blockSignals(false);
    if (runChanges) {
        sliderChanged(false);
        sliderChanged(true);
    }
}

void TForm10::sliderChanged(bool vertical) {
    placeCurtains();
    cropChanged();
    if (vertical && sCheckbox1->isChecked())
        UpdateRatio();
}

void TForm10::cropChanged() {
    // The main window's output size follows the curtains as they move, whatever moved them (a
    // drag, the detection, a switch); closing stores the same crop again.
    MAJCrop();
    // Comes after MAJCrop, since the line shows m_task.croppedSize(), which depends on the crop
    // just stored.
    writeInformation();
}

void TForm10::placeCurtains() {
    const Curtains c = curtains();
    const int W = shown(m_frame.W), H = shown(m_frame.H);
    const int left = shown(c.l), top = shown(c.t);
    // Right and bottom are scaled as positions and the panels take the rest up to W or H, so
    // rounding leaves no uncovered strip at the edge. At a scale of 0.5, a frame 800 wide with c.r
    // = 100 gives W = 400, right = 350 and a panel 50 wide.
    const int right = shown(m_frame.W - c.r), bottom = shown(m_frame.H - c.b);
    Panel1->setGeometry(kPreviewLeft, kPreviewTop, left, H);
    Panel2->setGeometry(kPreviewLeft, kPreviewTop, W, top);
    Panel3->setGeometry(kPreviewLeft + right, kPreviewTop, W - right, H);
    Panel4->setGeometry(kPreviewLeft, kPreviewTop + bottom, W, H - bottom);
    // The picture stays behind the curtains.
    for (QWidget* panel : {Panel1, Panel2, Panel3, Panel4})
        panel->raise();
}

void TForm10::writeInformation() {
    const SettingsModel& s = m_task.settings();
    CropInfoInput in;
    if (m_main) {
        if (const auto* label = m_main->findChild<QLabel*>(QStringLiteral("Label3")))
            in.sourceCaption = label->text();
        if (const auto* label = m_main->findChild<QLabel*>(QStringLiteral("Label2")))
            in.destinationCaption = label->text();
    }
    in.vidL = s.vidL().toInt();
    in.vidH = s.vidH().toInt();
    in.automaticDimensions = dxCheckbox5->isChecked();
    in.outputSize = m_task.croppedSize();
    Label1->setText(EcrireCrop(m_frame, curtains(), in));
}

void TForm10::UpdateRatio() {
    if (!sCheckbox1->isChecked())
        return;
    const RatioStep step = vireo::UpdateRatio(m_frame, sliders(), ComboBox1->currentText());
    // The side sliders' own handling places their curtains; it does not come back here.
    TrackBar1->setValue(step.sliders.left);
    TrackBar3->setValue(step.sliders.right);
    setWindowTitle(step.title);
}

// Carries a mode into the widgets. Under the ratio lock the side sliders give way to the ratio
// list, as their values then come from the ratio. The closing cropChanged is needed even when no
// slider moved, because MAJCrop reads dxCheckbox5.
void TForm10::applyModes(const CropModes& modes) {
    ComboState = modes.ComboState;
    dxCheckbox5->setChecked(modes.automaticDimensions);
    sCheckbox1->setChecked(modes.ratioLock);
    ComboBox1->setVisible(modes.ratioLock);
    TrackBar1->setVisible(!modes.ratioLock);
    TrackBar3->setVisible(!modes.ratioLock);
    if (modes.runRatio)
        UpdateRatio();
    cropChanged();
}

void TForm10::ratioChosen() {
    // Starts over from noCrop(), so the new ratio is not worked out on borders cut for the
    // previous one.
    setSliders(noCrop(m_frame), true);
    UpdateRatio();
}

void TForm10::MAJCrop() {
    SettingsModel& s = m_task.settings();
    const Curtains c = curtains();
    // Crop and heightFollowsCrop go first, because croppedSize() is asked right after and works
    // from the task. Without a size from it, hauteurOf gives the height. Listeners are told last,
    // when crop and height agree.
    m_task.crop = cropOf(m_frame, c);
    m_task.heightFollowsCrop = dxCheckbox5->isChecked();
    // The height shown and stored is the one the encode will have: the kept area's shape at the
    // source's pixel shape, the device's steps and its largest height.
    const std::optional<QSize> size = m_task.croppedSize();
    s.setHauteur(QString::number(
        size ? size->height()
             : hauteurOf(c, dxCheckbox5->isChecked(), s.vidL().toInt(), s.vidH().toInt())));
    m_task.notifyChanged();
}

void TForm10::restoreCrop() {
    const bool ratioLock = sCheckbox1->isChecked();
    // The new slider values are worked out from m_task.crop before setSliders runs; its handling
    // then overwrites that crop with the one read back from the sliders.
    setSliders(vireo::restoreCrop(m_frame, sliders(), m_task.crop, ratioLock), true);
    MAJCrop();
}

void TForm10::autoDetect() {
    if (m_detection->isRunning() || m_task.sourceField.isEmpty())
        return;
    dxButton2->setEnabled(false);
    setCursor(Qt::BusyCursor);
    m_detection->start(m_workDir, cropDetectionScript(m_task.sourceField));
}

void TForm10::detectionEnded(bool ran) {
    dxButton2->setEnabled(true);
    unsetCursor();
    // A dialog closed meanwhile has stored its crop already; the finding comes too late.
    if (ran && isVisible()) {
        const QStringList lines = readTextLines(m_workDir + QLatin1String(tools::kOutputLog));
        // Without a readable crop in the log the sliders stay put; detectionFinished is emitted in
        // either case.
        if (const std::optional<CropRect> crop = readDetectedCrop(lines)) {
            m_task.crop = *crop;
            restoreCrop();
        }
    }
    emit detectionFinished();
}

void TForm10::showFramePictures() {
    m_task.cutEnabled = false;
    m_task.notifyChanged();
    tell(mainText("Lang_NoCodec",
                  QStringLiteral("No suitable codec found for your input movie. I'm extracting a "
                                 "random frame of the movie.")));
    // The dialog may have been closed while the message was up; no pictures are grabbed for a
    // hidden dialog.
    if (!isVisible())
        return;
    setCursor(Qt::BusyCursor);
    Panel5->grab(m_task.sourceField, m_task.Vidsize / 1000);
}

void TForm10::framesWritten() {
    unsetCursor();
    if (!isVisible())
        return;
    DSTrackBar1->setVisible(false);
    Panel5->setVisible(true);
    const QString first = Panel5->existingPicture(0);
    if (!first.isEmpty()) {
        DSVideoWindowEx1->playback().open(first);
        DSVideoWindowEx1->playback().play();
    }
    placeCurtains();
    emit framePicturesShown();
}

void TForm10::thumbnailClicked(int n) {
    const QString picture = Panel5->existingPicture(n);
    if (!picture.isEmpty())
        playPicture(picture);
    placeCurtains();
}

void TForm10::playPicture(const QString& picture) {
    VideoPlayback& playback = DSVideoWindowEx1->playback();
    // Lets go of the current file before opening the next. placeCurtains then raises the curtains
    // again, so that the picture does not cover them.
    playback.stop();
    playback.close();
    playback.open(picture);
    playback.play();
    placeCurtains();
}

void TForm10::changeEvent(QEvent* event) {
    // The event also comes on losing focus, hence isActiveWindow(). Each activation moves the
    // dialog back to the corner for which openDialog sized the preview, so a move by the user
    // lasts until then, and ComboState starts from 0 again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().topLeft());
        ComboState = 0;
    }
    QDialog::changeEvent(event);
}

void TForm10::hideEvent(QHideEvent* event) {
    // The save button and the title bar's close button both end here, so the crop is stored
    // whichever is used. When the program itself is closing, the task is left as it is.
    const bool closing = programClosing && programClosing();
    if (!closing)
        MAJCrop();
    // Button and cursor are put back here without waiting for detectionEnded or framesWritten, so
    // the next openDialog finds them ready. Clearing m_openingSource keeps a late failure from
    // starting the fallback.
    m_detection->stop();
    Panel5->stop();
    unsetCursor();
    dxButton2->setEnabled(true);
    m_openingSource = false;
    // The player lets go of the file at once; nothing here waits for it.
    DSVideoWindowEx1->playback().close();
    QDialog::hideEvent(event);
    // Emitted on each hiding, the program's own closing included.
    emit closedByUser();
}

} // namespace vireo
