/*
 * Builds one dialog that serves two endings of a run. showReport() fills the label and the memo,
 * lays the window out small and shows it; the report button then enlarges it, and further clicks
 * write the memo to a file and hand it to the mail sender. showAfterPreview() shows the window
 * only so that showEvent() starts a 60 ms timer, whose step closes it again. Both ways of showing
 * start that timer, and m_afterPreview alone decides whether its step does anything.
 */
#include "app/EndWindow.h"

#include "platform/AtomicFile.h"
#include "platform/ValueStore.h"
#include "settings/SettingsKeys.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace vireo {

TForm8::TForm8(ValueStore& store, const QString& workDir, QWidget* parent)
    : QDialog(parent), m_store(store), m_workDir(workDir) {
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    dxButton17 = new QPushButton(this);
    dxButton17->setObjectName(QStringLiteral("dxButton17"));
    dxButton5 = new QPushButton(QStringLiteral("Fermer"), this);
    dxButton5->setObjectName(QStringLiteral("dxButton5"));
    connect(dxButton17, &QPushButton::clicked, this, &TForm8::reportClicked);
    connect(dxButton5, &QPushButton::clicked, this, &QWidget::close);
    // Enter closes; the report takes a deliberate click or Tab then Space.
    dxButton17->setAutoDefault(false);
    dxButton5->setDefault(true);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(60);
    connect(m_timer, &QTimer::timeout, this, &TForm8::timerStep);
    // showAfterPreview() shows the window as it stands, so it needs a layout before any report has
    // been set.
    layOut(false);
}

void TForm8::showAfterPreview() {
    m_afterPreview = true;
    show();
}

// Started when the window shows rather than when it is activated: a window manager may not
// activate it at all (or the user may be in another window), and the main window would then
// stay disabled with its list put aside.
void TForm8::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_timer->start();
}

void TForm8::timerStep() {
    m_timer->stop();
    if (!m_afterPreview)
        return;
    // Cleared first, so that the next showing, for a report, is not closed by its own timer step.
    // close() then passes through reject(), which means that closedByUser comes before
    // previewHandedOver.
    m_afterPreview = false;
    close();
    emit previewHandedOver();
}

void TForm8::layOut(bool expanded) {
    m_expanded = expanded;
    if (expanded) {
        setFixedSize(512, 469);
        Label1->hide();
        Memo1->setGeometry(16, 12, 480, 360);
        Memo1->show();
        dxButton5->setGeometry(368, 384, 128, 33);
        dxButton17->setGeometry(16, 384, 328, 33);
    } else {
        // Lines naming the tasks that were not encoded push the buttons down.
        const int lines = Label1->heightForWidth(418);
        // The compact layout has room for a label 30 high. A text that needs 64 gives extra = 64 -
        // 30 + 8 = 42: the window becomes 182 high, the label 72, and the buttons move from 48
        // down to 90.
        const int extra = lines > 30 ? lines - 30 + 8 : 0;
        setFixedSize(450, 140 + extra);
        Label1->setGeometry(16, 10, 418, 30 + extra);
        Label1->show();
        Memo1->hide();
        dxButton5->setGeometry(296, 48 + extra, 120, 33);
        dxButton17->setGeometry(36, 48 + extra, 200, 33);
    }
}

void TForm8::showReport(int tasks, const QStringList& report, const QStringList& notEncoded) {
    setWindowTitle(m_texts.reportCaption);
    dxButton17->setText(m_texts.reportCaption);
    dxButton17->show();
    QString message = QString::number(tasks) + u' ' + m_texts.Lang_EncodingFinished;
    for (const QString& line : notEncoded)
        message += u'\n' + line;
    Label1->setText(message);
    Memo1->setPlainText(report.join(u'\n'));
    // Must follow setText(): the compact layout measures the label's present text.
    layOut(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    show();
    dxButton5->setFocus();
}

void TForm8::reportClicked() {
    // The button's caption is the state. showReport() puts the report caption back, so the first
    // click expands and later ones send; were both captions equal, the first click would send at
    // once.
    if (dxButton17->text() != m_texts.bugReportCaption) {
        layOut(true);
        dxButton17->setText(m_texts.bugReportCaption);
        return;
    }
    // Joined with nothing between, so the directory must end with a separator.
    const QString log = m_workDir + QStringLiteral("Log.txt");
    if (!writeLinesAtomically(log, reportLines())) {
        QMessageBox::information(this, QStringLiteral("Vireo"),
                                 QStringLiteral("Cannot write ") + log);
        return;
    }
    const QString support =
        m_store.readString(kSettingsKey, QLatin1String(kSupportAddressValue)).value_or(QString());
    MailMessage message;
    message.recipientName = QStringLiteral("Vireo author");
    message.recipientAddress = support;
    message.subject = dxButton17->text() + QStringLiteral(" - Log file attached");
    message.body = mainTitle() + QStringLiteral(" - Problem description : ");
    message.attachment = log;
    m_mail.send(message, bugReportMailto(support, log));
}

QString TForm8::messageText() const {
    return Label1->text();
}

// Undoes the join in showReport(); an empty memo gives one empty line, not an empty list.
QStringList TForm8::reportLines() const {
    return Memo1->toPlainText().split(u'\n');
}

void TForm8::reject() {
    // The base call hides the dialog, so whoever receives the signal finds it already closed.
    QDialog::reject();
    emit closedByUser();
}

} // namespace vireo
