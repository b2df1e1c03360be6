/*
 * Shows the progress of one encoding run and passes the user's choices back to it. The constructor
 * lays out the widgets and wires the stop button and the priority list to whatever run m_run
 * points at. follow() sets that run, and showForRun() then resets the window and opens it. From
 * there each changed signal of the run leads to refresh(), which puts the run's view into the
 * widgets. m_run is null before follow() and again once the run object is destroyed, so it is
 * tested before use.
 */
#include "app/ProgressWindow.h"

#include "pipeline/EncodingRun.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

namespace vireo {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(560, 190);

    Label3 = new QLabel(QStringLiteral("Veuillez patienter pendant l'encodage..."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(12, 8, 536, 20);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(12, 30, 536, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(12, 54, 536, 22);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 80, 536, 20);

    dxCheckbox3 =
        new QCheckBox(QStringLiteral("Eteindre l'ordinateur \u00e0 la fin de l'encodage"), this);
    dxCheckbox3->setObjectName(QStringLiteral("dxCheckbox3"));
    dxCheckbox3->setGeometry(12, 106, 330, 22);
    Label1 = new QLabel(QStringLiteral("Priorite :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 136, 70, 24);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(84, 134, 140, 26);
    Button1 = new QPushButton(QStringLiteral("Stopper l'encodage"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(360, 104, 188, 56);
    // Enter in the priority list must not stop a run: the stop takes a deliberate press.
    Button1->setAutoDefault(false);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("StatusBar1"));
    strip->setGeometry(0, 168, 560, 22);
    // The four widths add up to the strip's 560 pixels: the panels start at x = 0, 180, 292 and
    // 436 and leave no gap.
    const int widths[4] = {180, 112, 144, 124};
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(strip);
        m_panels[i]->setFrameShape(QFrame::Panel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setGeometry(x, 0, widths[i], 22);
        x += widths[i];
    }

    connect(Button1, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->stop();
    });
    // Entries count from 0 (normal) to 2 (highest). A list without a current entry reports -1,
    // which is no priority and is not passed on.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (m_run && entry >= 0)
            m_run->setPriorityEntry(entry);
    });
}

ProgressWording TForm2::wording() const {
    ProgressWording w;
    w.encodingInProgress = m_texts.Lang_EncodingInProgress;
    w.remainingTime = m_texts.Lang_RemainingTime;
    w.speed = m_texts.Lang_Speed;
    w.size = m_texts.Lang_Size;
    w.whichFile = m_texts.Lang_WhichFileIsEncoded;
    return w;
}

// The former run is disconnected first, so it can no longer refresh the window, and following the
// same run twice does not connect it twice.
void TForm2::follow(EncodingRun* run) {
    if (m_run)
        disconnect(m_run, nullptr, this, nullptr);
    m_run = run;
    connect(run, &EncodingRun::changed, this, &TForm2::refresh);
}

void TForm2::showForRun() {
    {
        // Refilling the list moves its current entry, which would reach the run as if the user had
        // picked it. The block ends with these braces, so later picks get through.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(
            {m_texts.Lang_NormalPriority, m_texts.Lang_HighPriority, m_texts.Lang_HighestPriority});
        ComboBox1->setCurrentIndex(0);
    }
    // The list's own signal was blocked above, so the run is told of entry 0 directly; otherwise
    // it would keep an earlier priority while the list shows the first.
    if (m_run)
        m_run->setPriorityEntry(0);
    ProgressBar1->setValue(0);
    for (QLabel* panel : m_panels)
        panel->clear();
    Label2->clear();
    Label4->clear();
    setWindowTitle(QStringLiteral("Vireo"));
    show();
    // Comes last, so that what the run already has to show replaces the blanks; with no run they
    // stay.
    refresh();
}

void TForm2::refresh() {
    if (!m_run)
        return;
    const RunView& v = m_run->view();
    ProgressBar1->setValue(v.percent);
    // The title is the task bar entry: the run's state shows there too.
    setWindowTitle(v.title.isEmpty() ? QStringLiteral("Vireo") : v.title);
    Label2->setText(v.message);
    Label4->setText(v.fileLabel);
    Label4->setToolTip(v.fileLabel.simplified());
    for (int i = 0; i < 4; ++i)
        m_panels[i]->setText(v.panels[i]);
}

// A disabled box counts as unticked. setPreview() disables the box without clearing it, so a tick
// made before a preview counts again after setPreview(false).
bool TForm2::shutdownTicked() const {
    return dxCheckbox3->isChecked() && dxCheckbox3->isEnabled();
}

void TForm2::setPreview(bool preview) {
    dxCheckbox3->setEnabled(!preview);
}

QString TForm2::panelText(int panel) const {
    return m_panels[panel]->text();
}

// Closing the window during a run is the stop button: a run nobody follows would encode on
// unseen and leave its tasks neither done nor offered again.
void TForm2::closeEvent(QCloseEvent* event) {
    if (m_run && m_run->isRunning()) {
        m_run->stop();
        // Ignoring the event keeps the window open after the stop is asked for; a close that finds
        // no run working goes through to QDialog.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a dialog here without a close event, so the test for a running run is needed in
// both places.
void TForm2::reject() {
    if (m_run && m_run->isRunning())
        m_run->stop();
    else
        QDialog::reject();
}

} // namespace vireo
