/*
 * Plays the next task's source in a dialog, lets the user pick two moments in it and hands both to
 * applyCut. openDialog shows the dialog first, so that showEvent clears the marks, the slider and
 * the pause flag, and then opens the file. The slider's value in seconds is the common measure:
 * stepBy moves it, the time label follows it and mark records it. A finished cut, a failed open
 * and the user's own close all end in hideEvent, which releases the file and emits closedByUser.
 */
#include "app/CutWindow.h"

#include "app/VideoWindow.h"
#include "task/Cut.h"
#include "task/NextTask.h"

#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace vireo {

namespace {

// An invisible click zone over the pictured pad.
QPushButton* padZone(QWidget* parent, const char* name, int x, const QString& hint) {
    auto* zone = new QPushButton(parent);
    zone->setObjectName(QLatin1String(name));
    zone->setGeometry(x, 178, 16, 16);
    zone->setFlat(true);
    zone->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    zone->setCursor(Qt::PointingHandCursor);
    zone->setToolTip(hint);
    return zone;
}

} // namespace

TForm4::TForm4(NextTask& task, const QString& workDir, QWidget* parent)
    : QDialog(parent), m_task(task) {
    setObjectName(QStringLiteral("Form4"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Decoupage video"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(526, 444);
    tell = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

    // Made first, so that the video and the pad zones, siblings created later, are stacked above
    // the picture.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 16, 494, 349);
    // workDir is joined without a separator, so it must end with one. A file that cannot be loaded
    // gives a null pixmap and leaves the label blank.
    Image1->setPixmap(QPixmap(workDir + QStringLiteral("EcranPDA.jpg")));
    Image1->setScaledContents(true);

    m_video = new VideoWindow(this);
    m_video->setObjectName(QStringLiteral("DSVideoWindowEx1"));
    m_video->setGeometry(130, 71, 320, 240);

    // The zones are 16 wide and sit edge to edge: 57 + 16 = 73 and 73 + 16 = 89.
    Image2 = padZone(this, "Image2", 57, QStringLiteral("-1 s"));
    Image3 = padZone(this, "Image3", 73, QStringLiteral("Pause / Lecture"));
    Image4 = padZone(this, "Image4", 89, QStringLiteral("+1 s"));
    connect(Image2, &QPushButton::clicked, this, [this] { stepBy(-1); });
    connect(Image3, &QPushButton::clicked, this, &TForm4::pauseOrPlay);
    connect(Image4, &QPushButton::clicked, this, [this] { stepBy(1); });

    DSTrackBar1 = new PlayerTrackBar(*m_video, this);
    DSTrackBar1->setObjectName(QStringLiteral("DSTrackBar1"));
    DSTrackBar1->setGeometry(16, 368, 489, 28);
    DSTrackBar1->setPageStep(60);

    Label1 = new QLabel(QStringLiteral("0:0:0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(184, 402, 96, 28);
    connect(DSTrackBar1, &QSlider::valueChanged, this,
            [this](int p) { Label1->setText(cutTimeLabel(p)); });

    dxButton5 = new QPushButton(this);
    dxButton5->setObjectName(QStringLiteral("dxButton5"));
    dxButton5->setGeometry(288, 400, 209, 33);
    connect(dxButton5, &QPushButton::clicked, this, &TForm4::mark);
    setMarkState(MarkState::Beginning);

    // A source that cannot be played closes the dialog; the callers expect no message.
    connect(&m_video->playback(), &VideoPlayback::openFailed, this, [this] { close(); });
}

// True means that a source is named, not that it plays: a failed open closes the dialog through
// the openFailed connection.
bool TForm4::openDialog() {
    if (m_task.sourceField.isEmpty())
        return false;
    resize(526, height());
    show();
    raise();
    activateWindow();
    VideoPlayback& playback = m_video->playback();
    playback.open(m_task.sourceField);
    playback.play();
    // show() sends no showEvent to a dialog already on screen, so the flag is brought in line with
    // play() here too.
    pause = false;
    return true;
}

void TForm4::showEvent(QShowEvent* event) {
    m_marks.clear();
    // The state goes back to the beginning when the dialog opens, not at each activation: a
    // beginning already marked survives a visit to another window.
    setMarkState(MarkState::Beginning);
    setWindowTitle(m_texts.Lang_CuttingVideo);
    pause = false;
    DSTrackBar1->setRange(0, 0);
    // Set by hand, because valueChanged stays silent when the slider already stood at 0.
    Label1->setText(cutTimeLabel(0));
    QDialog::showEvent(event);
}

void TForm4::hideEvent(QHideEvent* event) {
    // The player lets go of the file at once; nothing here waits for it.
    m_video->playback().close();
    QDialog::hideEvent(event);
    emit closedByUser();
}

void TForm4::setMarkState(MarkState state) {
    m_state = state;
    const bool beginning = state == MarkState::Beginning;
    dxButton5->setText(beginning ? m_texts.Lang_MarkBegining : m_texts.Lang_MarkEnding);
    dxButton5->setToolTip(beginning ? m_texts.Lang_DeleteVideoBeforeMark
                                    : m_texts.Lang_DeleteVideoAfterMark);
}

void TForm4::pauseOrPlay() {
    VideoPlayback& playback = m_video->playback();
    if (!pause) {
        playback.pause();
        pause = true;
    } else {
        playback.play();
        pause = false;
    }
}

void TForm4::stepBy(int seconds) {
    VideoPlayback& playback = m_video->playback();
    playback.pause();
    pause = true;
    // The slider clamps to its range, so its value is read back for the seek: at 0, a step of -1
    // stays at 0 and seeks to 0.
    DSTrackBar1->setValue(DSTrackBar1->value() + seconds);
    playback.seek(DSTrackBar1->value());
}

void TForm4::mark() {
    m_marks << QString::number(DSTrackBar1->value());
    if (m_state == MarkState::Beginning) {
        setMarkState(MarkState::End);
        return;
    }
    // Second press: presses at 12 and then 47 leave "12" and "47" in m_marks, so applyCut gets 12
    // and 47. The two indices hold because showEvent empties the list whenever it resets the
    // state.
    const bool cut = applyCut(m_task, m_marks[0].toInt(), m_marks[1].toInt());
    close();
    if (!cut)
        tell(m_texts.Lang_SelectionFailed);
}

} // namespace vireo
