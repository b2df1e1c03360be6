#pragma once
// TForm11, the device chooser: every device of the catalogue as a picture. A click on one makes
// it the current device; the Archos picture turns to a page of the four Archos models. It opens
// by itself at a start until "Don't show this message again" was left ticked.

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;

namespace vireo {

class SettingsModel;
class ValueStore;

class TForm11 : public QDialog {
    Q_OBJECT
  public:
    TForm11(ValueStore& store, SettingsModel& settings, const QString& workDir,
            QWidget* parent = nullptr);

    // The device button's way in: the switch as the store has it, the first page.
    void openFromDeviceButton();
    // The first run's way in: the first page, the switch as the window has it.
    void openByItself();

    bool showsArchosPage() const { return m_archosPage; }
    // The pictures of the page shown, left to right.
    QList<QToolButton*> shownPictures() const;
    // The Archos family picture's click: the page of the models.
    void showArchosPage();
    // The way back from the models: the back arrow, or Escape.
    void showFirstPage();

    // The title's first words when a picture is hovered (`Lang_DeviceType`).
    std::function<QString()> deviceTypeText;
    // Message boxes go through here, so that tests can answer them.
    std::function<void(const QString&)> tell;
    // The program's own path: an "Archos" build opens on the Archos page.
    QString programPath;

  signals:
    // A device picked; the window has closed (the main window makes it the current device).
    void deviceChosen(const QString& device);
    void closedByUser();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape on the models page goes back to all devices; on the first page it closes.
    void keyPressEvent(QKeyEvent* event) override;
    // Hovering a picture names its device in the title.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keeps the window's own title, which the first page shows again.
    void changeEvent(QEvent* event) override;

  private:
    struct Entry {
        const char* picture;
        const char* hover;
        const char* titleSuffix;
        const char* device; // nullptr: the Archos family
    };
    QToolButton* makePicture(const Entry& entry, int size);
    void setFirstPageGeometry();
    void loadPictures(const QList<QToolButton*>& pictures, const Entry* entries);
    void picked(const Entry& entry);
    void showHoverTitle(const QString& title);

    ValueStore& m_store;
    SettingsModel& m_settings;
    QString m_workDir;
    bool m_archosPage = false;
    QList<QToolButton*> m_first;
    QList<QToolButton*> m_archos;
    // The models look alike: each picture has its name under it.
    QList<QLabel*> m_archosNames;
    QToolButton* m_back;
    const Entry* m_firstEntries = nullptr;
    const Entry* m_archosEntries = nullptr;
    QHash<QObject*, QString> m_suffixes;
    QCheckBox* dxCheckbox5;
    // The title of the language file ([Form11] "Caption"), as against a hovered device's.
    QString m_ownTitle;
    bool m_hoverTitle = false;
};

} // namespace vireo
