#pragma once
// The bug report's hand-over to the user's mail program: `xdg-email` with the log attached, and
// the "mailto:" link through `xdg-open` when that fails in any way.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace vireo {

struct MailMessage {
    QString recipientName, recipientAddress;
    QString senderName, senderAddress;
    QString subject, body;
    QString attachment; // full path, or empty
};

// The texts of the mail system's result codes, kept for the reasons a failure gives.
QString getMAPIError(int code);
// "Unable to send email message.\n\nReason: ...".
QString mailErrorText(const QString& reason);
// Why the message cannot be handed over before anything is started; nothing when it can.
std::optional<QString> mailProblem(const MailMessage& message);
// The arguments of `xdg-email`, which opens the compose window with everything filled in.
QStringList xdgEmailArguments(const MailMessage& message);
// The fallback link, passed on as it is.
QString bugReportMailto(const QString& supportAddress, const QString& logPath);

class MailSender : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Programs used; tests put stand-ins here.
    QString mailProgram = QStringLiteral("xdg-email");
    QString openProgram = QStringLiteral("xdg-open");

    // sendMail; on any failure the fallback link is opened (the error text is not shown).
    void send(const MailMessage& message, const QString& fallbackLink);

  signals:
    // The mail program took the message (true), or the fallback link was opened (false).
    void done(bool mailed, const QString& error);
};

} // namespace vireo
