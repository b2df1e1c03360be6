/*
 * Counts down in a dialog and then calls the powerOff callback, unless Cancel stops the timer
 * first. start() sets the remaining seconds and the first text, and each one-second tick lowers
 * them until the dialog closes itself.
 */
#include "app/PowerOff.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vireo {

void logindPowerOff() {
    const int status = QProcess::execute(
        QStringLiteral("busctl"),
        {QStringLiteral("call"), QStringLiteral("org.freedesktop.login1"),
         QStringLiteral("/org/freedesktop/login1"),
         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"),
         QStringLiteral("b"), QStringLiteral("false")});
    // QProcess::execute returns a negative status when busctl cannot be started or crashes, so the
    // fallback covers that as well as a refused call.
    if (status != 0)
        QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

PowerOffCountdown::PowerOffCountdown(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PowerOffCountdown"));
    // Closing schedules the dialog's deletion, so it must be created with new and serves for one
    // countdown.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Vireo"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    layout->addWidget(m_text);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelPowerOff"));
    layout->addWidget(cancel);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &PowerOffCountdown::tick);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Stopped before the signal goes out, so no later tick can reach powerOff.
        m_timer->stop();
        emit cancelled();
        close();
    });
}

void PowerOffCountdown::start() {
    m_left = seconds;
    m_text->setText(
        QStringLiteral("The encoding is finished. The computer will be switched off in %1 s.")
            .arg(m_left));
    m_timer->start();
    show();
}

void PowerOffCountdown::tick() {
    // With m_left at 2, one tick shows 1 s and the next reaches 0 and falls through to the end.
    if (--m_left > 0) {
        m_text->setText(
            QStringLiteral("The encoding is finished. The computer will be switched off in %1 s.")
                .arg(m_left));
        return;
    }
    m_timer->stop();
    close();
    // Still readable after close(), because the deletion waits for the event loop. An unset
    // callback is skipped.
    if (powerOff)
        powerOff();
}

} // namespace vireo
