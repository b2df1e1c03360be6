/*
 * Lets the user set the output size with two sliders while the source plays in a preview laid over
 * a picture of the target. m_dimensions holds the numbers; the size controls change it and then
 * call showDimensions, which redraws them from it, so no widget is the master copy. openDialog
 * rebuilds it from the task's settings, and apply hands it back to the task. When the source
 * cannot be opened, showFramePictures grabs still frames, and framesWritten swaps the seek bar for
 * the strip and plays the first picture. TForm3 and TForm9 are the two styles of the dialog.
 */
#include "app/DimensionWindows.h"

#include "app/ApplyLanguage.h"
#include "app/FrameStrip.h"
#include "app/VideoWindow.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <tuple>

namespace vireo {

namespace {

// Where each dialog puts its controls; the pictures' screens are where the previews play.
struct DimensionLayout {
    // The two tables below fill these fields by position, so a new field or a changed order must
    // be matched in both.
    QSize client;
    QRect picture;
    const char* pictureFile;
    QRect widthBar, widthLabel, heightBar, heightLabel, seekBar;
    QRect lock, halfSize, apply, cancel;
};

const DimensionLayout kHandheld{{580, 520},          {16, 16, 494, 349}, "EcranPDA.jpg",
                                {130, 372, 320, 28}, {456, 372, 60, 28}, {520, 71, 28, 240},
                                {512, 316, 60, 24},  {16, 404, 494, 28}, {16, 440, 270, 24},
                                {300, 436, 210, 28}, {16, 474, 320, 33}, {350, 474, 160, 33}};

// halfSize is left empty here because TForm9 makes no such button; TForm3 reads the handheld's.
const DimensionLayout kScreen{{730, 636},          {0, 0, 680, 520},
                              "Ecran.bmp",         {84, 526, 512, 28},
                              {604, 526, 60, 28},  {690, 44, 28, 384},
                              {682, 432, 48, 24},  {84, 558, 512, 28},
                              {16, 596, 230, 24},  {},
                              {260, 590, 300, 33}, {570, 590, 150, 33}};

// An invisible click zone over the pictured pad.
QPushButton* padZone(QWidget* parent, const char* name, QPoint at, const QString& hint) {
    auto* zone = new QPushButton(parent);
    zone->setObjectName(QLatin1String(name));
    zone->setGeometry(QRect(at, QSize(16, 16)));
    zone->setFlat(true);
    zone->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    zone->setCursor(Qt::PointingHandCursor);
    zone->setToolTip(hint);
    return zone;
}

QLabel* valueLabel(QWidget* parent, const char* name, QRect at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The strip takes the seek bar's place, at most this wide, centred under it.
constexpr int kStripWidth = 362;
constexpr int kStripHeight = 34;

} // namespace

// The limits of 320 by 240 and the scale of 1.0 just fill m_dimensions until openDialog reads the
// settings. The derived constructors call showDimensions themselves, once their own controls
// exist.
DimensionWindow::DimensionWindow(DimensionStyle style, NextTask& task, const QString& workDir,
                                 const char* formName, QWidget* parent)
    : QDialog(parent), m_task(task), m_dimensions(style, 320, 240, 1.0) {
    setObjectName(QLatin1String(formName));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Dimensions"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const DimensionLayout& at = style == DimensionStyle::Handheld ? kHandheld : kScreen;
    setFixedSize(at.client);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(at.picture);
    Image1->setPixmap(QPixmap(workDir + QLatin1String(at.pictureFile)));
    Image1->setScaledContents(true);

    m_video = new VideoWindow(this);
    m_video->setObjectName(QStringLiteral("DSVideoWindowEx1"));

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setGeometry(at.widthBar);
    Label1 = valueLabel(this, "Label1", at.widthLabel);
    TrackBar2 = new QSlider(Qt::Vertical, this);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    TrackBar2->setGeometry(at.heightBar);
    Label2 = valueLabel(this, "Label2", at.heightLabel);
    for (QSlider* bar : {TrackBar1, TrackBar2}) {
        bar->setPageStep(4);
        bar->setCursor(Qt::PointingHandCursor);
    }
    connect(TrackBar1, &QSlider::valueChanged, this, &DimensionWindow::setWidthPosition);
    connect(TrackBar2, &QSlider::valueChanged, this, &DimensionWindow::setHeightPosition);

    DSTrackBar1 = new PlayerTrackBar(*m_video, this);
    DSTrackBar1->setObjectName(QStringLiteral("DSTrackBar1"));
    DSTrackBar1->setGeometry(at.seekBar);
    DSTrackBar1->setPageStep(60);

    // The pad's hot spots of the handheld are Image2 to Image6; the thumbnails keep apart.
    m_strip = new FrameStrip(workDir, QStringLiteral("Thumbnail%1"), this);
    m_strip->setObjectName(QStringLiteral("Panel5"));
    // On the handheld the bar is 494 wide, so the strip takes 362 and starts at 16 + (494 - 362) /
    // 2 = 82; on the screen layout it starts at 84 + (512 - 362) / 2 = 159.
    const int stripWidth = std::min(kStripWidth, at.seekBar.width());
    m_strip->move(at.seekBar.x() + (at.seekBar.width() - stripWidth) / 2, at.seekBar.y());
    m_strip->layOut(stripWidth, kStripHeight);
    connect(m_strip, &FrameStrip::framesShown, this, &DimensionWindow::framesWritten);
    connect(m_strip, &FrameStrip::pictureChosen, this, &DimensionWindow::playPicture);

    VideoPlayback& playback = m_video->playback();
    connect(&playback, &VideoPlayback::opened, this, [this] { m_openingSource = false; });
    connect(&playback, &VideoPlayback::openFailed, this, [this] {
        // Read before it is cleared. Frame pictures go through the same playback, and a picture
        // that fails to open must not start another grab.
        const bool source = m_openingSource;
        m_openingSource = false;
        if (source && isVisible())
            showFramePictures();
    });

    dxCheckbox1 = new QCheckBox(QStringLiteral("Verouiller les proportions"), this);
    dxCheckbox1->setObjectName(QStringLiteral("dxCheckbox1"));
    dxCheckbox1->setGeometry(at.lock);
    connect(dxCheckbox1, &QCheckBox::toggled, this, [this](bool on) {
        m_dimensions.setLocked(on);
        showDimensions();
    });

    dxButton1 = new QPushButton(QStringLiteral("Valider cette résolution de sortie"), this);
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dxButton1->setGeometry(at.apply);
    connect(dxButton1, &QPushButton::clicked, this, &DimensionWindow::apply);
    dxButton3 = new QPushButton(QStringLiteral("Annuler"), this);
    dxButton3->setObjectName(QStringLiteral("dxButton3"));
    dxButton3->setGeometry(at.cancel);
    // Cancelling merely closes: the task's size is untouched, and the next openDialog with a
    // source replaces what was left in m_dimensions.
    connect(dxButton3, &QPushButton::clicked, this, &QWidget::close);
}

bool DimensionWindow::openDialog() {
    const QString& source = m_task.sourceField;
    if (source.isEmpty())
        return false;
    // The device may have changed since the last visit: its limits and scale are read anew,
    // the lock switch stays as the user left it.
    const SettingsModel& settings = m_task.settings();
    // Kept aside because the assignment below replaces the whole object, lock included.
    const bool locked = m_dimensions.isLocked();
    m_dimensions =
        OutputDimensions(m_dimensions.style(), settings.lMax(), settings.hMax(), settings.coeff());
    m_dimensions.setLocked(locked);
    // The main window has deleted the old frame pictures; the strip waits for new ones.
    m_strip->stop();
    m_strip->clear();
    m_strip->hide();
    DSTrackBar1->show();
    // Shown before the file is opened, because the openFailed handler starts no grab while the
    // dialog is hidden.
    show();
    raise();
    activateWindow();
    if (source.size() > 2) {
        m_dimensions.openOn(settings.vidL(), settings.vidH());
        VideoPlayback& playback = m_video->playback();
        // Raised before open, so that the handlers find it set even if they run within the call.
        m_openingSource = true;
        playback.open(source);
        playback.play();
    }
    showDimensions();
    pause = false;
    return true;
}

void DimensionWindow::showEvent(QShowEvent* event) {
    // The handheld is centred in the space that task bars leave free; the larger screen dialog
    // goes to the top left corner.
    if (m_dimensions.style() == DimensionStyle::Handheld) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    } else {
        move(0, 0);
    }
    QDialog::showEvent(event);
}

void DimensionWindow::hideEvent(QHideEvent* event) {
    // Closed during the grab: the shell stops and what it wrote is not shown.
    m_strip->stop();
    // A failure reported after this no longer counts as the source's, so it cannot start a grab.
    m_openingSource = false;
    unsetCursor();
    // The player lets go of the file at once; nothing here waits for it.
    m_video->playback().close();
    QDialog::hideEvent(event);
    emit closedByUser();
}

void DimensionWindow::setWidthPosition(int position) {
    m_dimensions.setWidthPosition(position);
    showDimensions();
}

void DimensionWindow::setHeightPosition(int position) {
    m_dimensions.setHeightPosition(position);
    showDimensions();
}

void DimensionWindow::showDimensions() {
    const OutputDimensions& d = m_dimensions;
    for (auto [bar, maximum, value] :
         {std::tuple{TrackBar1, d.widthMaximum(), d.widthPosition()},
          std::tuple{TrackBar2, d.heightMaximum(), d.heightPosition()}}) {
        // Both setRange and setValue can emit valueChanged, which would come back here through the
        // position setters; a narrower range would even write its clamped value into m_dimensions.
        const QSignalBlocker block(bar);
        bar->setRange(OutputDimensions::kMinimum, maximum);
        bar->setValue(value);
    }
    const QSize shown = d.shownSize();
    Label1->setText(QString::number(shown.width()));
    Label2->setText(QString::number(shown.height()));
    m_video->setGeometry(d.previewRect());
    // The order matters: the video goes to the bottom, then the picture beneath it, so the preview
    // lies on the picture and the pad zones stay above both.
    m_video->lower();
    Image1->lower();
    {
        // Without the block, setChecked could emit toggled, whose handler calls this method again.
        const QSignalBlocker block(dxCheckbox1);
        dxCheckbox1->setChecked(d.isLocked());
    }
    // TForm3 makes this button, TForm9 does not. Its words name what the next click will do and
    // are looked up at each call, so they follow m_dimensions.
    if (dxButton2) {
        const bool half = d.offersHalfSize();
        dxButton2->setText(half ? dialogText(this, "Lang_HalfSize", QStringLiteral("Half size"))
                                : dialogText(this, "Lang_FullSize", QStringLiteral("Full size")));
        dxButton2->setToolTip(half ? dialogText(this, "Lang_HalfSizeHint",
                                                QStringLiteral("Halve the width and the height"))
                                   : dialogText(this, "Lang_FullSizeHint",
                                                QStringLiteral("Double the width and the height")));
    }
}

void DimensionWindow::pauseOrPlay() {
    VideoPlayback& playback = m_video->playback();
    if (!pause)
        playback.pause();
    else
        playback.play();
    pause = !pause;
}

void DimensionWindow::showFramePictures() {
    // The task is changed and its listeners notified before the message goes out, so whoever
    // answers it already finds the cut disabled.
    m_task.cutEnabled = false;
    m_task.notifyChanged();
    emit sourceCannotPlay();
    // The message may have been answered after the dialog closed.
    if (!isVisible())
        return;
    setCursor(Qt::BusyCursor);
    m_strip->grab(m_task.sourceField, m_task.Vidsize / 1000);
}

void DimensionWindow::framesWritten() {
    // Comes before the visibility check, so that the busy cursor goes even when the dialog was
    // closed meanwhile.
    unsetCursor();
    if (!isVisible())
        return;
    DSTrackBar1->hide();
    m_strip->show();
    // When this comes back empty, the strip is still shown but no picture is played.
    const QString first = m_strip->existingPicture(0);
    if (!first.isEmpty())
        playPicture(first);
    emit framePicturesShown();
}

// A thumbnail whose file exists was clicked, or the first picture stands in for the source.
void DimensionWindow::playPicture(const QString& picture) {
    VideoPlayback& playback = m_video->playback();
    // The source or the previous picture is released before the next one is opened.
    // m_openingSource is not raised here, so a picture that fails to open is ignored.
    playback.stop();
    playback.close();
    playback.open(picture);
    playback.play();
}

void DimensionWindow::apply() {
    // Written before close(), whose hideEvent emits closedByUser, so that listeners to it find the
    // new size already applied.
    applyOutputDimensions(m_task, m_dimensions);
    close();
}

TForm3::TForm3(NextTask& task, const QString& workDir, QWidget* parent)
    : DimensionWindow(DimensionStyle::Handheld, task, workDir, "Form3", parent) {
    dxButton2 = new QPushButton(this);
    dxButton2->setObjectName(QStringLiteral("dxButton2"));
    dxButton2->setGeometry(kHandheld.halfSize);
    connect(dxButton2, &QPushButton::clicked, this, &TForm3::halfOrFullSize);

    // The pad of the pictured handheld: left and right narrow and widen, up and down heighten
    // and lower, the middle key pauses.
    const struct {
        const char* name;
        QPoint at;
        const char* hint;
        void (TForm3::*action)();
    } zones[] = {{"Image2", {57, 178}, "-", &TForm3::padLeft},
                 {"Image3", {89, 178}, "+", &TForm3::padRight},
                 {"Image4", {73, 153}, "+", &TForm3::padUp},
                 {"Image5", {73, 203}, "-", &TForm3::padDown},
                 {"Image6", {73, 178}, "Pause / Lecture", &TForm3::padCentre}};
    // The zones form a cross around (73, 178): 16 to either side, 25 above and below.
    for (const auto& zone : zones)
        connect(padZone(this, zone.name, zone.at, QLatin1String(zone.hint)), &QPushButton::clicked,
                this, zone.action);
    // Called once dxButton2 exists, so that it gets its words as well.
    showDimensions();
}

// Steps the model rather than the slider: from position 100 it asks for 99, and the bar follows
// with its signals blocked.
void TForm3::padLeft() {
    setWidthPosition(m_dimensions.widthPosition() - 1);
}

void TForm3::padRight() {
    setWidthPosition(m_dimensions.widthPosition() + 1);
}

void TForm3::padUp() {
    setHeightPosition(m_dimensions.heightPosition() + 1);
}

void TForm3::padDown() {
    setHeightPosition(m_dimensions.heightPosition() - 1);
}

void TForm3::halfOrFullSize() {
    m_dimensions.halfOrFullSize();
    showDimensions();
}

// This style has no half-size button and no pad, so the common controls need just this first
// drawing.
TForm9::TForm9(NextTask& task, const QString& workDir, QWidget* parent)
    : DimensionWindow(DimensionStyle::Screen, task, workDir, "Form9", parent) {
    showDimensions();
}

} // namespace vireo
