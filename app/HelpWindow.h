#pragma once
// TForm6, the help and preferences window: the readme of the interface language, the links,
// and the preferences (language, subtitle font, size and code page, working directory), with
// the desktop entry that encodes video files and the uninstall command.

#include "platform/EmbeddedFiles.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vireo {

class LanguageTexts;
class TForm1;
class ValueStore;

class TForm6 : public QDialog {
    Q_OBJECT
  public:
    TForm6(ValueStore& store, TForm1& main, EmbeddedFiles files, QWidget* parent = nullptr);

    // The texts of "[Form6]" that the window composes from.
    void applyTexts(const LanguageTexts& texts);
    // After a language change: the readme of the new language, the code page it set.
    void languageChanged();

    // The language chooser's choice; the windows hand it to the language change.
    std::function<void(const QString& code)> languageChosen;
    // Message boxes go through here, so that tests can answer them.
    std::function<void(const QString& text)> tell;
    // Folder and file choosers, so that tests can answer them.
    std::function<QString(const QString& start)> pickFolder;
    std::function<QString()> pickFontFile;
    // The program the desktop entry starts.
    QString programPath;

    // The handlers, once a dialog has given its answer.
    void chooseFont(const QString& path);
    void chooseSubSize(const QString& size);
    void chooseCodePage(const QString& codePage);
    bool chooseWorkingDirectory(const QString& folder);
    void addContextMenu();
    void uninstall();

    QString helpText() const;
    // The device update: the recommended-player link of the device, in the interface language.
    void deviceUpdated(const QString& device);
    QString playerCaption() const;
    QString Uninstall; // "Oui" once the uninstall command has run

    // The readme resource of a language: French, Brazilian and Italian have their own.
    static QString readmeResource(const QString& language);
    // The addresses the links open; each is a setting of the settings key.
    QString linkAddress(const QString& link) const;

  protected:
    void showEvent(QShowEvent* event) override;
    // The close box, the close button and Escape all end here, giving the main window back.
    void reject() override;

  private:
    void buildControls();
    void loadReadme();
    void openLink(const QString& link);
    QWidget* buildAcknowledgements();
    void refreshLinks();

    ValueStore& m_store;
    TForm1& m_main;
    EmbeddedFiles m_files;
    QString m_operationDone = QStringLiteral("Operation successfully done !");
    QString m_encodeWith = QStringLiteral("Encode with Vireo");
    QString m_fontFilter = QStringLiteral("Font file|*.ttf");
    QString m_fontTitle = QStringLiteral("Select a font file");

    QPlainTextEdit* Memo1;
    QPushButton *LabelURL1, *LabelURL2, *LabelURL3, *LabelURL4, *LabelURL5; // links
    QPushButton *LabelURL6, *LabelURL7, *LabelURL8, *LabelURL9; // acknowledgements
    QString m_playerCaption;
    QLabel *Label4, *Label11, *Label5, *Label1, *Label2;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    QLineEdit *Edit1, *Edit2;
    QPushButton *dxButton1, *dxButton2, *dxButton3, *dxButton4, *dxButton5;
};

} // namespace vireo
