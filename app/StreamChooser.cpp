/*
 * Offers a list of streams and applies the chosen row to the next task. Two sets of label, list
 * and button lie at the same coordinates, and showSet() makes one visible and hides the other.
 * offerAudio() and offerSubtitles() fill their list, show its set and give it the focus; the
 * button or a double click then leads to apply() or applySubtitles(), which hide the window once
 * the task has taken the choice. A timer keeps the buttons in step with the selection while the
 * window is shown. The task is held by reference and must outlive the dialog.
 */
#include "app/StreamChooser.h"

#include "task/NextTask.h"
#include "task/SourceAnalysis.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace vireo {

TForm5::TForm5(NextTask& task, QWidget* parent) : QDialog(parent), m_task(task) {
    setObjectName(QStringLiteral("Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(320, 220);
    setWindowTitle(QStringLiteral("Select the audio stream to encode"));
    Label27 = new QLabel(QStringLiteral("Select the audio stream to encode"), this);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label27->setGeometry(12, 8, 296, 20);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(12, 32, 296, 136);
    dxButton1 = new QPushButton(QStringLiteral("Apply"), this);
    dxButton1->setObjectName(QStringLiteral("dxButton1"));
    dxButton1->setToolTip(QStringLiteral("Use the selected audio stream."));
    dxButton1->setGeometry(100, 176, 120, 32);
    // The subtitle set shares the place; the subtitle button shows it for a DVD title.
    Label1 = new QLabel(QStringLiteral("Select the subtitle you want to use"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 8, 296, 20);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setGeometry(12, 32, 296, 136);
    dxButton2 = new QPushButton(QStringLiteral("Apply"), this);
    dxButton2->setObjectName(QStringLiteral("dxButton2"));
    dxButton2->setToolTip(QStringLiteral("Add these subtitles into the video picture"));
    dxButton2->setGeometry(100, 176, 120, 32);
    // The casts give the braced list one element type; with three different pointer types the loop
    // would not compile.
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ListBox2),
                       static_cast<QWidget*>(dxButton2)})
        w->hide();

    // Created stopped: showSet() starts it and hideEvent() stops it. The subtitle button depends
    // on it, as only the audio list also reports row changes directly, so that button can follow a
    // selection up to 800 ms late.
    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setInterval(800);
    connect(m_selectionTimer, &QTimer::timeout, this, [this] {
        dxButton1->setEnabled(ListBox1->currentRow() >= 0);
        dxButton2->setEnabled(ListBox2->currentRow() >= 0);
    });
    // Enter applies the selected stream; Escape closes as the close box does.
    // (One default button per dialog: the subtitle set makes its own the default when shown.)
    dxButton1->setDefault(true);
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { dxButton1->setEnabled(row >= 0); });
    // A double click does not pass through the button and its enabled state, so the slots check
    // the row themselves.
    connect(dxButton1, &QPushButton::clicked, this, &TForm5::apply);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm5::apply);
    connect(dxButton2, &QPushButton::clicked, this, &TForm5::applySubtitles);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TForm5::applySubtitles);
}

void TForm5::showSet(bool subtitles) {
    for (QWidget* w : {static_cast<QWidget*>(Label27), static_cast<QWidget*>(ListBox1),
                       static_cast<QWidget*>(dxButton1)})
        w->setVisible(!subtitles);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(ListBox2),
                       static_cast<QWidget*>(dxButton2)})
        w->setVisible(subtitles);
    setWindowTitle(subtitles ? Label1->text() : Label27->text());
    dxButton1->setDefault(!subtitles);
    dxButton2->setDefault(subtitles);
    // Both buttons start disabled whatever the earlier use left; the row signal or the next timer
    // tick enables them when a row is current.
    dxButton1->setEnabled(false);
    dxButton2->setEnabled(false);
    m_selectionTimer->start();
    show();
    raise();
}

void TForm5::offerAudio(const QStringList& lines) {
    ListBox1->clear();
    ListBox1->addItems(lines);
    showSet(false);
    // The focus is given after showSet(), once the list is visible, so the arrow keys work in it
    // at once.
    ListBox1->setFocus();
}

void TForm5::offerSubtitles(const QStringList& lines) {
    ListBox2->clear();
    ListBox2->addItems(lines);
    showSet(true);
    ListBox2->setFocus();
}

// The row number itself is the choice handed over, so the lines must stay in the order they were
// offered. With no current row, or when the choice is refused, the window stays open and no change
// is announced.
void TForm5::apply() {
    const int line = ListBox1->currentRow();
    if (line < 0 || !applyAudioStreamChoice(m_task, line))
        return;
    m_task.notifyChanged();
    hide();
}

void TForm5::applySubtitles() {
    const int line = ListBox2->currentRow();
    if (line < 0 || !applyDvdSubtitleChoice(m_task, line))
        return;
    hide();
}

// Runs after a successful Apply as well as when the user closes the window, so closedByUser alone
// does not mean that the choice was cancelled.
void TForm5::hideEvent(QHideEvent* event) {
    m_selectionTimer->stop();
    QDialog::hideEvent(event);
    emit closedByUser();
}

} // namespace vireo
