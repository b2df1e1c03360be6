/*
 * Hands a message to an external mail program and opens a fallback link when that cannot be done.
 * MailSender::send first asks mailProblem whether the message is complete, then starts the mail
 * program with the arguments from xdgEmailArguments. The outcome arrives later through the
 * process's signals, and done reports it once per message.
 */
#include "app/MailReport.h"

#include <QProcess>

namespace vireo {

QString getMAPIError(int code) {
    static const char* const kTexts[] = {
        nullptr,
        "User cancelled request",
        "General MAPI failure",
        "Logon failure",
        "Disk full",
        "Insufficient memory",
        "Access denied",
        nullptr,
        "Too many sessions",
        "Too many files open",
        "Too many recipients",
        "Attachment not found",
        "Failed to open attachment",
        "Failed to write attachment",
        "Unknown recipient",
        "Invalid recipient type",
        "No messages",
        "Invalid message",
        "Text too large.",
        "Invalid session",
        "Type not supported",
        "Ambiguous recipient",
        "Message in use",
        "Network failure",
        "Invalid edit fields",
        "Invalid recipients",
        "Not supported",
    };
    // Index 0 and index 7 hold no text, so they end in the unknown branch like negative codes and
    // codes above 26: 7 gives "Unknown Error Code: 7".
    if (code > 0 && code < int(std::size(kTexts)) && kTexts[code])
        return QLatin1String(kTexts[code]);
    return QStringLiteral("Unknown Error Code: ") + QString::number(code);
}

QString mailErrorText(const QString& reason) {
    return QStringLiteral("Unable to send email message.\n\nReason: ") + reason + u'.';
}

std::optional<QString> mailProblem(const MailMessage& m) {
    if (m.recipientAddress.isEmpty())
        return mailErrorText(QStringLiteral("Target email address not specified"));
    // A body or an attachment alone is enough; xdgEmailArguments fills in a standard text for a
    // missing body or subject.
    if (m.body.isEmpty() && m.attachment.isEmpty())
        return mailErrorText(
            QStringLiteral("Tried to send an empty message (no content or attachment)"));
    return std::nullopt;
}

QStringList xdgEmailArguments(const MailMessage& m) {
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                     m.subject.isEmpty() ? QStringLiteral("<Unspecified Subject>") : m.subject,
                     QStringLiteral("--body"),
                     m.body.isEmpty() ? QStringLiteral("Please see the attached file.") : m.body};
    if (!m.attachment.isEmpty())
        args << QStringLiteral("--attach") << m.attachment;
    // The recipient comes after the options.
    args << m.recipientAddress;
    return args;
}

QString bugReportMailto(const QString& supportAddress, const QString& logPath) {
    return QStringLiteral("mailto:") + supportAddress +
           QStringLiteral("?subject=Vireo Bug Report&body=Please attach the file ") + logPath +
           QStringLiteral(", thank you !");
}

void MailSender::send(const MailMessage& message, const QString& fallbackLink) {
    // The link is captured by value because the process handlers call this after send has
    // returned, when the reference parameter may be gone. For a message refused by mailProblem it
    // runs at once, so done is emitted before send returns.
    auto fallback = [this, fallbackLink](const QString& error) {
        QProcess::startDetached(openProgram, {fallbackLink});
        emit done(false, error);
    };
    if (const std::optional<QString> problem = mailProblem(message)) {
        fallback(*problem);
        return;
    }
    // The compose window stays open as long as the user writes: waited for off this thread.
    auto* process = new QProcess(this);
    connect(process, &QProcess::finished, this,
            [this, process, fallback](int status, QProcess::ExitStatus how) {
                // Deleted later, not at once, because the process is still emitting this signal.
                process->deleteLater();
                if (how == QProcess::NormalExit && status == 0)
                    emit done(true, QString());
                else
                    fallback(mailErrorText(
                        QStringLiteral("xdg-email ended with status %1").arg(status)));
            });
    connect(process, &QProcess::errorOccurred, this,
            [process, fallback](QProcess::ProcessError error) {
                // Other errors, such as a crash, are followed by finished, which reports them;
                // handling them here too would emit done twice. A program that failed to start
                // never emits finished.
                if (error != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                fallback(mailErrorText(QStringLiteral("no mail program (xdg-email) was found")));
            });
    // Started only after both handlers are connected, so that no early failure is missed.
    process->start(mailProgram, xdgEmailArguments(message));
}

} // namespace vireo
