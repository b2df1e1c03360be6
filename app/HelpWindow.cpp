/*
 * Builds the help and preferences dialog and carries out its choices. Each showing refills the
 * controls from the main window's settings, its language and its working directory, with the combo
 * boxes' signals blocked so that filling never counts as choosing. A user's choice runs the other
 * way, through a handler into the settings model and, for font and size, into the value store as
 * well. Links are known by their object names: linkAddress turns a name into an address when the
 * link is refreshed and again when it is clicked. Changing the working directory and uninstalling
 * are ordered sequences that stop at the first failure they report.
 */
#include "app/HelpWindow.h"

#include "app/ApplyLanguage.h"
#include "app/MainWindow.h"
#include "app/PlayerLink.h"
#include "lang/LanguageCodes.h"
#include "lang/LanguageTexts.h"
#include "platform/DesktopIntegration.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "settings/DeviceCatalogue.h"
#include "settings/SettingsKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace vireo {

namespace {

// The item text is itself the value: it is handed to chooseSubSize as it stands and matched
// against the setting when the window is shown.
const char* const kSubSizes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "auto"};

const char* const kCodePages[] = {
    "cp857",       "cp866",      "cp874",      "cp942",      "cp949",      "cp950",
    "cp1250",      "cp1251",     "cp1252",     "cp1254",     "cp1255",     "cp1255-i",
    "cp1256",      "cp1257",     "cp1258",     "cp1381",     "iso8859-1",  "iso8859-2",
    "iso8859-3",   "iso8859-4",  "iso8859-5",  "iso8859-6",  "iso8859-7",  "iso8859-8",
    "iso8859-8-i", "iso8859-9",  "iso8859-10", "iso8859-11", "iso8859-12", "iso8859-13",
    "iso8859-14",  "iso8859-15", "latin1",     "latin2",     "unicode",    "utf8"};

// Settings that hold the addresses the links open; none is built in.
constexpr QLatin1String kSiteAddress("SiteAddress");
constexpr QLatin1String kSupportAddress("SupportAddress");

// Names the widget and returns it with its own type, so that creation and naming fit in one
// expression. The names are more than labels: openLink and linkAddress tell the links apart by
// them, so a renamed link button loses its address.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The link stays a push button, so that it can be disabled when it has no address and reached from
// the keyboard; only the style sheet makes it look like a hyperlink.
QPushButton* link(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #1a4fa0; text-decoration: underline; "
                                    "border: none; text-align: left; padding: 2px; }"
                                    // A link without its address is plainly inactive.
                                    "QPushButton:disabled { color: #808080; "
                                    "text-decoration: none; }"));
    return b;
}

// Shows a value without running the box's handler. Without the blocker, showing the window would
// write the size back to the store, and showing the new language would ask for the language change
// again. The match ignores case; a text that is not in the list gives index -1, which leaves the
// box with no selection.
void select(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

} // namespace

// The choosers and the message box are set as replaceable members, and the buttons call whatever
// the member holds at the moment of the click. The font chooser reads its title and filter when it
// opens, so it follows texts that applyTexts brought in later.
TForm6::TForm6(ValueStore& store, TForm1& main, EmbeddedFiles files, QWidget* parent)
    : QDialog(parent), m_store(store), m_main(main), m_files(std::move(files)) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Aide"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildControls();
    tell = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    pickFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(
            this, QStringLiteral("Select a temporary directory for extracting files"), start);
    };
    pickFontFile = [this] {
        return QFileDialog::getOpenFileName(this, m_fontTitle, QString(),
                                            qtFileFilter(m_fontFilter));
    };
}

// The signals are connected after all the controls exist and the lists are filled. Adding the
// first item to a combo box changes its current text, so connecting earlier would run the handlers
// with the first entry and overwrite the user's settings.
void TForm6::buildControls() {
    resize(1000, 600);
    // The grid has six columns: the readme takes columns 0 to 3 and the links 4 and 5 of row 0,
    // and the preferences and the button row fill rows 1 to 4 below.
    auto* grid = new QGridLayout(this);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The readmes are written in lines of at most 80 characters: shown as written.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(QString(80, u'n')) + 40);
    grid->addWidget(Memo1, 0, 0, 1, 4);

    auto* links = new QVBoxLayout;
    LabelURL2 = link(this, "LabelURL2", QStringLiteral("Vireo on the Web"));
    LabelURL1 = link(this, "LabelURL1", QStringLiteral("Envoyez-moi un mail"));
    LabelURL3 = link(this, "LabelURL3", QStringLiteral("Changelog"));
    LabelURL5 = link(this, "LabelURL5",
                     QStringLiteral("I like this soft and I want to support its author !"));
    // The player link's caption comes with the device update.
    LabelURL4 = link(this, "LabelURL4", QString());
    for (QPushButton* b : {LabelURL2, LabelURL1, LabelURL3, LabelURL5, LabelURL4})
        links->addWidget(b);
    links->addWidget(buildAcknowledgements());
    links->addStretch();
    grid->addLayout(links, 0, 4, 1, 2);

    Label4 = named(new QLabel(QStringLiteral("Langue :"), this), "Label4");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    // The entries are the bare language codes, because the current text is passed on as the code
    // and compared with Langue.
    ComboBox1->addItems(chooserCodes());
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);

    Label1 = named(new QLabel(QStringLiteral("Size:"), this), "Label1");
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    for (const char* size : kSubSizes)
        ComboBox2->addItem(QLatin1String(size));
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(Label1);
    sizes->addWidget(ComboBox2);
    auto* cpLabel = named(new QLabel(QStringLiteral("CP:"), this), "Label3");
    ComboBox3 = named(new QComboBox(this), "ComboBox3");
    for (const char* page : kCodePages)
        ComboBox3->addItem(QLatin1String(page));
    sizes->addWidget(cpLabel);
    sizes->addWidget(ComboBox3);
    sizes->addStretch();
    grid->addLayout(sizes, 1, 2, 1, 4);

    Label11 = named(new QLabel(QStringLiteral("Choose your subtitles font :"), this), "Label11");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
    dxButton5 = named(new QPushButton(QStringLiteral("..."), this), "dxButton5");
    grid->addWidget(Label11, 2, 0, 1, 2);
    grid->addWidget(Edit1, 2, 2, 1, 3);
    grid->addWidget(dxButton5, 2, 5);

    Label5 = named(new QLabel(QStringLiteral("Choose your temp directory"), this), "Label5");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
    dxButton2 = named(new QPushButton(QStringLiteral("..."), this), "dxButton2");
    grid->addWidget(Label5, 3, 0, 1, 2);
    grid->addWidget(Edit2, 3, 2, 1, 3);
    grid->addWidget(dxButton2, 3, 5);

    dxButton4 = named(new QPushButton(QStringLiteral("Add a right-click menu"), this), "dxButton4");
    dxButton4->setToolTip(QStringLiteral("Add a context menu in the file manager"));
    dxButton3 = named(new QPushButton(QStringLiteral("Uninstall"), this), "dxButton3");
    dxButton3->setToolTip(
        QStringLiteral("Remove what Vireo added to the desktop and its settings"));
    dxButton1 = named(new QPushButton(QStringLiteral("Retour"), this), "dxButton1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dxButton4);
    buttons->addWidget(dxButton3);
    buttons->addStretch();
    buttons->addWidget(dxButton1);
    grid->addLayout(buttons, 4, 0, 1, 6);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);

    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& code) {
        if (languageChosen && !code.isEmpty())
            languageChosen(code);
    });
    connect(ComboBox2, &QComboBox::currentTextChanged, this, &TForm6::chooseSubSize);
    connect(ComboBox3, &QComboBox::currentTextChanged, this, &TForm6::chooseCodePage);
    // A cancelled chooser returns an empty string, and the font then stays as it was; the folder
    // button below keeps to the same rule.
    connect(dxButton5, &QPushButton::clicked, this, [this] {
        if (const QString path = pickFontFile(); !path.isEmpty())
            chooseFont(path);
    });
    connect(dxButton2, &QPushButton::clicked, this, [this] {
        if (const QString folder = pickFolder(Edit2->text()); !folder.isEmpty())
            chooseWorkingDirectory(folder);
    });
    connect(dxButton4, &QPushButton::clicked, this, &TForm6::addContextMenu);
    connect(dxButton3, &QPushButton::clicked, this, &TForm6::uninstall);
    connect(dxButton1, &QPushButton::clicked, this, &QWidget::close);
    // One handler serves all nine links. It passes the name and not an address, so a click follows
    // the language, device and settings of that moment.
    for (QPushButton* b : {LabelURL1, LabelURL2, LabelURL3, LabelURL4, LabelURL5, LabelURL6,
                           LabelURL7, LabelURL8, LabelURL9})
        connect(b, &QPushButton::clicked, this, [this, b] { openLink(b->objectName()); });
    // Enter leaves the window; the uninstall takes a deliberate press.
    dxButton1->setDefault(true);
    // A push button inside a QDialog is auto-default, which means that it takes Enter while it has
    // the focus. Switching that off for these two leaves Enter to dxButton1 even when one of them
    // is focused.
    dxButton3->setAutoDefault(false);
    dxButton4->setAutoDefault(false);
}

// Assigns LabelURL6 to LabelURL9, so buildControls has to call it before the loop that connects
// the links.
QWidget* TForm6::buildAcknowledgements() {
    // The thanks of the window: the libraries Vireo stands on, and the people and sites that
    // helped. The sites' addresses are settings; a link without one is shown but inactive.
    auto* panel = named(new QGroupBox(QStringLiteral("Thanks"), this), "GroupBox1");
    auto* column = new QVBoxLayout(panel);
    Label2 = named(new QLabel(panel), "Label2");
    Label2->setWordWrap(true);
    Label2->setText(QStringLiteral("Vireo is built on Qt, FFmpeg, mpv, libass and fontconfig: "
                                   "thanks to their authors."));
    column->addWidget(Label2);
    auto* people = named(new QLabel(panel), "Label6");
    people->setWordWrap(true);
    people->setText(QStringLiteral("Thanks to the translators, to the beta testers and to "
                                   "everyone who sent a log file."));
    column->addWidget(people);
    LabelURL6 = link(panel, "LabelURL6", QStringLiteral("See his other creations here"));
    LabelURL6->setToolTip(QStringLiteral("The site of the designer of Vireo's look"));
    LabelURL7 = link(panel, "LabelURL7", QStringLiteral("Freeware catalogue"));
    LabelURL8 = link(panel, "LabelURL8", QStringLiteral("The beta testers' community"));
    LabelURL9 = link(panel, "LabelURL9", QStringLiteral("Support in Italian"));
    for (QPushButton* b : {LabelURL6, LabelURL7, LabelURL8, LabelURL9})
        column->addWidget(b);
    return panel;
}

// Has to run after any change to the caption, the language or the address settings, since the
// enabled state is computed here and not kept up to date elsewhere. LabelURL3 is left out because
// its address is a local path, which is never empty. The player link is hidden altogether while it
// has no caption.
void TForm6::refreshLinks() {
    LabelURL4->setText(m_playerCaption);
    LabelURL4->setVisible(!m_playerCaption.isEmpty());
    for (QPushButton* b : {LabelURL1, LabelURL2, LabelURL4, LabelURL5, LabelURL6, LabelURL7,
                           LabelURL8, LabelURL9})
        b->setEnabled(!linkAddress(b->objectName()).isEmpty());
}

// The caption depends on both the device and the language, and the link's target is later derived
// from the caption. It is therefore kept in m_playerCaption, and the links are refreshed at once.
void TForm6::deviceUpdated(const QString& device) {
    m_playerCaption = deviceLinkText(device, m_main.Langue);
    refreshLinks();
}

QString TForm6::playerCaption() const {
    return LabelURL4->text();
}

// Rebuilds the player link as well, in the language that Langue holds at this point, so Langue
// must be set before the texts are applied.
void TForm6::applyTexts(const LanguageTexts& texts) {
    const QString section = QStringLiteral("Form6");
    m_operationDone = texts.text(section, QStringLiteral("OperationDoneSuccessfully"));
    m_encodeWith = texts.text(section, QStringLiteral("EncodeWithVRX"));
    m_fontFilter = texts.text(section, QStringLiteral("OpenDialog5.Filter"));
    m_fontTitle = texts.text(section, QStringLiteral("OpenDialog5.Title"));
    deviceUpdated(m_main.settings().device());
    // The context-menu entry needs a name even where a file leaves it out.
    if (m_encodeWith.isEmpty())
        m_encodeWith = QStringLiteral("Encode with Vireo");
}

// The code is compared exactly: "pt_br" gives "readme_pt_br_txt", while "pt" and "de" both give
// "readme_en_txt".
QString TForm6::readmeResource(const QString& language) {
    if (language == u"fr" || language == u"pt_br" || language == u"it")
        return QStringLiteral("readme_") + language + QStringLiteral("_txt");
    return QStringLiteral("readme_en_txt");
}

// When there is no file provider, or it has no such resource, the text already shown stays in
// place.
void TForm6::loadReadme() {
    // Read straight from the program: the readme is for showing, not for editing.
    const std::optional<QByteArray> readme =
        m_files ? m_files(readmeResource(m_main.Langue)) : std::nullopt;
    if (readme)
        Memo1->setPlainText(QString::fromUtf8(*readme));
}

QString TForm6::helpText() const {
    return Memo1->toPlainText();
}

// Everything is read again at each showing, because the settings, the language and the working
// directory can change while the window is hidden.
void TForm6::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const SettingsModel& s = m_main.settings();
    Edit1->setText(s.fontFile());
    select(ComboBox2, s.subSize());
    loadReadme();
    if (ComboBox1->currentText() != m_main.Langue)
        select(ComboBox1, m_main.Langue);
    select(ComboBox3, s.subtitleEncoding());
    Edit2->setText(m_main.workDir());
    refreshLinks();
    dxButton1->setFocus();
}

void TForm6::reject() {
    QDialog::reject();
    m_main.setEnabled(true);
    m_main.languageApplied(); // the status bar, refreshed
}

// Works from the caption already held, not from the device, so the caption must be converted
// before refreshLinks derives the link's text and target from it. The language box is set through
// select, so that following a change does not start another one.
void TForm6::languageChanged() {
    loadReadme();
    m_playerCaption = playerCaptionForLanguage(
        m_playerCaption, m_main.Langue, PlayerLinkAddresses::fromSettings(m_store).siteName);
    refreshLinks();
    select(ComboBox1, m_main.Langue);
    select(ComboBox3, m_main.settings().subtitleEncoding());
}

// The model is changed for the running program and the store for later ones; both must get the
// same path. chooseSubSize does the same for the size.
void TForm6::chooseFont(const QString& path) {
    Edit1->setText(path);
    m_main.settings().setFontFile(path);
    m_store.writeString(kSettingsKey, storeNames::kFontFile, path);
}

void TForm6::chooseSubSize(const QString& size) {
    m_main.settings().setSubSize(size);
    m_store.writeString(kSettingsKey, QStringLiteral("Subsize"), size);
}

void TForm6::chooseCodePage(const QString& codePage) {
    // For this run only: the next start takes the system's code page again.
    m_main.settings().setSubtitleEncoding(codePage);
}

// Returns true only when the program has really moved to the new folder. The order is: make the
// folder, move the lock, change the directory and extract the files, and only then tell the main
// window. "/tmp/v" is first completed to "/tmp/v/".
bool TForm6::chooseWorkingDirectory(const QString& folder) {
    QString picked = QDir::fromNativeSeparators(folder);
    if (!picked.endsWith(u'/'))
        picked += u'/';
    // Compared as directories and not as text, so another spelling of the current folder only
    // rewrites the field. Nothing moves, hence the false.
    if (QDir(picked) == QDir(m_main.workDir())) {
        Edit2->setText(picked);
        return false;
    }
    // This comes before the lock is touched, so a folder that cannot be made leaves the lock and
    // the main window's directory as they were.
    if (!makeWorkingDirectory(picked)) {
        tell(QStringLiteral("Cannot make the working directory ") + picked);
        return false;
    }
    // One Vireo per working directory: the lock moves first, so that the set never lands in a
    // folder another Vireo works in.
    const QString old = m_main.workDir();
    if (const QString refused = m_main.lockWorkingDirectory(picked); !refused.isEmpty()) {
        tell(refused);
        return false;
    }
    const WorkingDirectoryChange change = changeWorkingDirectory(m_store, old, picked, m_files);
    // The lock has already moved but the main window still works in the old folder, so the lock is
    // asked back for that folder before the failure is told. The extraction's own message is
    // preferred; the general one serves when it gave none.
    if (change.tempRep.isEmpty() || !change.extraction.ok) {
        m_main.lockWorkingDirectory(old);
        tell(change.extraction.error.isEmpty() ? QStringLiteral("Cannot use ") + picked
                                               : change.extraction.error);
        return false;
    }
    m_main.moveWorkingDirectory(change.tempRep);
    Edit2->setText(change.tempRep);
    return true;
}

// The entry gets the name that m_encodeWith holds now; programPath must have been set by the
// window's owner beforehand.
void TForm6::addContextMenu() {
    const DesktopResult added = addEncodeAction(xdgDataHome(), programPath, m_encodeWith);
    tell(added.ok ? m_operationDone : added.error);
}

// The desktop integration goes first: if its removal fails, the settings are still there and the
// command can be run again. After that the settings key is deleted and the main window is closed.
void TForm6::uninstall() {
    Uninstall = QStringLiteral("Oui");
    const DesktopResult removed = removeDesktopIntegration(xdgDataHome());
    if (!removed.ok) {
        tell(removed.error);
        return;
    }
    m_store.deleteKey(kSettingsKey);
    tell(m_operationDone);
    // The main window is marked before it is closed, so that it already knows of the uninstall
    // while it handles the closing. This dialog is hidden and not closed, because reject would
    // enable the main window again and refresh its status bar.
    m_main.markUninstalled();
    hide();
    m_main.close();
}

// Returns an empty string for a link that has no address, which is what disables its button and
// makes a click do nothing. The links that do not depend on the site setting are answered first;
// only LabelURL2 and LabelURL5 need it, so a missing site leaves the others working.
QString TForm6::linkAddress(const QString& link) const {
    const QString& language = m_main.Langue;
    const QString site = m_store.readString(kSettingsKey, kSiteAddress).value_or(QString());
    if (link == u"LabelURL1") {
        const QString support =
            m_store.readString(kSettingsKey, kSupportAddress).value_or(QString());
        return support.isEmpty() ? QString() : QStringLiteral("mailto:") + support;
    }
    if (link == u"LabelURL4")
        return playerLinkTarget(m_playerCaption, PlayerLinkAddresses::fromSettings(m_store));
    if (link == u"LabelURL6")
        return m_store.readString(kSettingsKey, QStringLiteral("DesignerAddress")).value_or(QString());
    if (link == u"LabelURL8")
        return m_store.readString(kSettingsKey, QStringLiteral("BetaTestersAddress"))
            .value_or(QString());
    if (link == u"LabelURL9")
        return m_store.readString(kSettingsKey, QStringLiteral("ItalianSupportAddress"))
            .value_or(QString());
    // The missing slash is added before the language folder. With the setting "base", French gives
    // "base/", "pt_br" gives "base/pt/" and "it" gives "base/en/".
    if (link == u"LabelURL7") {
        QString catalogue =
            m_store.readString(kSettingsKey, QStringLiteral("CatalogueAddress")).value_or(QString());
        if (catalogue.isEmpty())
            return {};
        if (!catalogue.endsWith(u'/'))
            catalogue += u'/';
        if (language == u"fr")
            return catalogue;
        if (language == u"de")
            return catalogue + QStringLiteral("de/");
        if (language == u"pt" || language == u"pt_br")
            return catalogue + QStringLiteral("pt/");
        return catalogue + QStringLiteral("en/");
    }
    // The changelog is read from the current working directory, so this address follows a move
    // made with chooseWorkingDirectory.
    if (link == u"LabelURL3")
        return QUrl::fromLocalFile(QDir(m_main.workDir()).filePath(QStringLiteral("Changelog.txt")))
            .toString();
    if (site.isEmpty())
        return {};
    const QString base = site.endsWith(u'/') ? site : site + u'/';
    if (link == u"LabelURL2") {
        // Only three languages have a code of their own here; "de", and "pt" unlike "pt_br", get
        // "EN".
        const QString lang = language == u"fr"      ? QStringLiteral("FR")
                             : language == u"pt_br" ? QStringLiteral("BR")
                             : language == u"it"    ? QStringLiteral("IT")
                                                    : QStringLiteral("EN");
        return base + QStringLiteral("langue.php?lang=") + lang;
    }
    if (link == u"LabelURL5")
        return base + (language == u"fr" ? QStringLiteral("donate_fr.html")
                                         : QStringLiteral("donate_en.html"));
    return {};
}

void TForm6::openLink(const QString& link) {
    // A link without an address, or without a handler for it, does nothing.
    if (const QString address = linkAddress(link); !address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

} // namespace vireo
