#pragma once
// TForm2, the progress window: shows what the run computes (pipeline/EncodingRun) and hands it
// the user's stop, priority and shutdown choices. It stays on top for the whole run.

#include "app/WindowTexts.h"
#include "pipeline/ProgressTexts.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vireo {

class EncodingRun;

class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    ProgressWording wording() const;
    void follow(EncodingRun* run);
    // Show, after encode all has reset it: priority entry 0, empty texts.
    void showForRun();
    bool shutdownTicked() const;
    void setPreview(bool preview);

    ProgressWindowTexts& texts() { return m_texts; }
    QProgressBar* bar() const { return ProgressBar1; }
    QString panelText(int panel) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void refresh();

    ProgressWindowTexts m_texts;
    QPointer<EncodingRun> m_run;
    QLabel *Label2, *Label3, *Label4, *Label1;
    QProgressBar* ProgressBar1;
    QCheckBox* dxCheckbox3;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QLabel* m_panels[4];
};

} // namespace vireo
