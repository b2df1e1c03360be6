#pragma once
// TForm8, the end-of-encoding window: how many tasks the run encoded, its report, and the bug
// report that hands "Log.txt" to the user's mail program. After a preview it is only the hand-over
// point: a moment after it shows, it closes and tells the main window to restore and play.

#include "app/MailReport.h"
#include "app/WindowTexts.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace vireo {

class ValueStore;

class TForm8 : public QDialog {
    Q_OBJECT
  public:
    TForm8(ValueStore& store, const QString& workDir, QWidget* parent = nullptr);

    // After a run: compact layout at the top left corner, the count and the report; below the
    // count, one line for each task that was not encoded (its file and why).
    void showReport(int tasks, const QStringList& report, const QStringList& notEncoded = {});
    // After a preview: shown as it is; its timer step closes it and emits previewHandedOver().
    void showAfterPreview();
    // The report button: expands the window, then each further click sends the report.
    void reportClicked();

    bool isExpanded() const { return m_expanded; }
    QString messageText() const;
    QStringList reportLines() const;
    MailSender& mail() { return m_mail; }
    EndWindowTexts& texts() { return m_texts; }
    // The setting that names the maker's support address.
    static constexpr char kSupportAddressValue[] = "SupportAddress";
    // After the working directory moved: "Log.txt" goes to the new folder.
    void setWorkDir(const QString& workDir) { m_workDir = workDir; }
    // The main window's title, which the mail's body begins with.
    std::function<QString()> mainTitle = [] { return QStringLiteral("Vireo"); };

  signals:
    void closedByUser();
    // The timer step after a preview: the window has closed; the list and the player are next.
    void previewHandedOver();

  protected:
    // The close box, the close button and Escape all end here, giving the main window back.
    void reject() override;
    void showEvent(QShowEvent* event) override;

  private:
    void layOut(bool expanded);
    void timerStep();

    ValueStore& m_store;
    QString m_workDir;
    EndWindowTexts m_texts;
    MailSender m_mail;
    bool m_expanded = false;
    bool m_afterPreview = false;
    QTimer* m_timer;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* dxButton17;
    QPushButton* dxButton5;
};

} // namespace vireo
