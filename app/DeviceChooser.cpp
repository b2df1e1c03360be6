/*
 * Shows the devices as picture buttons on two pages of one window and reports the one clicked. Two
 * static tables feed makePicture, which ties each button to its entry; picked then either closes
 * and emits deviceChosen or, for the entry without a device, turns to the models page.
 * m_archosPage tells which page is up, and setFirstPageGeometry and showArchosPage keep it in step
 * with the visible widgets. The title doubles as the hover display, so m_ownTitle keeps the real
 * one. Hiding the window stores the tick box.
 */
#include "app/DeviceChooser.h"

#include "app/DevicePictures.h"
#include "platform/ValueStore.h"
#include "settings/DeviceChoice.h"
#include "settings/SettingsKeys.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace vireo {

namespace {

// The counts size the tables and also number the object names: the first page takes Image1 to
// Image9, the models Image10 to Image13.
constexpr int kFirstCount = 9;
constexpr int kArchosCount = 4;
constexpr int kArchosTop = 8;
constexpr int kArchosSize = 200;

} // namespace

TForm11::TForm11(ValueStore& store, SettingsModel& settings, const QString& workDir,
                 QWidget* parent)
    : QDialog(parent), m_store(store), m_settings(settings), m_workDir(workDir) {
    setObjectName(QStringLiteral("Form11"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Type de materiel :"));
    m_ownTitle = windowTitle();
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // A default that the owner can replace. The suffixes in the tables start with a space because
    // they are appended to it directly, as in "Type de materiel : PDA".
    deviceTypeText = [] { return QStringLiteral("Type de materiel :"); };
    tell = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Vireo"), text);
    };

    // The pictures of the two pages, left to right, with the words the title takes on hovering.
    static const Entry first[kFirstCount] = {
        {"Smartphone.bmp", "Smartphone_over.bmp", " Smartphone", "Smartphone"},
        {"PDA_normal.bmp", "PDA_normal_over.bmp", " PDA", "PDA"},
        {"Palm.bmp", "Palm_over.bmp", " Palm Tungsten T3", "Tungsten T3"},
        {"Screen.bmp", "Screen_over.bmp", " PC", "PC"},
        {"VGA.bmp", "VGA_over.bmp", " VGA (E800)", "VGA (e800)"},
        {"Archos.bmp", "Archos_over.bmp", " Archos", nullptr},
        {"MJB.bmp", "MJB_over.bmp", " Gemsoc Media Jukebox", "Gemsoc Media Jukebox"},
        {"H340.bmp", "H340_over.bmp", " iRiver H340", "iRiver H340"},
        {"PMP.bmp", "PMP_over.bmp", " iRiver PMP100", "iRiver PMP100"}};
    // Static, like the first table, because the click handlers and m_archosEntries keep pointing
    // into it after the constructor returns.
    static const Entry archos[kArchosCount] = {
        {"JBMM20.bmp", "JBMM20_over.bmp", " Archos JBMM10/20 series", "Archos JBMM10/20 series"},
        {"AV300.bmp", "AV300_over.bmp", " Archos AV100/AV300 series", "Archos AV100/AV300 series"},
        {"AV400.bmp", "AV400_over.bmp", " Archos AV400 series", "Archos AV400 series"},
        {"Gmini400.bmp", "Gmini400_over.bmp", " Archos Gmini400", "Archos Gmini400"}};
    m_firstEntries = first;
    m_archosEntries = archos;

    for (int i = 0; i < kFirstCount; ++i) {
        QToolButton* picture = makePicture(first[i], 60);
        picture->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        // Nine pictures of 60 with a step of 67: the last starts at 8 + 8 * 67 = 544 and ends at
        // 604, inside the page's width of 610.
        picture->move(8 + i * 67, 16);
        m_first << picture;
    }
    for (int i = 0; i < kArchosCount; ++i) {
        QToolButton* picture = makePicture(archos[i], kArchosSize);
        picture->setObjectName(QStringLiteral("Image%1").arg(kFirstCount + i + 1));
        picture->move(14 + i * 212, kArchosTop);
        picture->hide();
        m_archos << picture;
        // The four models are drawn alike: a hover alone would leave the user guessing.
        auto* name = new QLabel(picture->toolTip(), this);
        name->setObjectName(QStringLiteral("ArchosName%1").arg(i + 1));
        name->setAlignment(Qt::AlignCenter);
        name->setGeometry(picture->x(), kArchosTop + kArchosSize + 2, kArchosSize, 20);
        name->hide();
        m_archosNames << name;
    }
    // The models page is no dead end: the arrow (or Escape) brings all the devices back.
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("ArchosBack"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setIconSize(QSize(20, 20));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setGeometry(868 - 14 - 36, 230, 36, 28);
    m_back->installEventFilter(this);
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &TForm11::showFirstPage);
    // Ticked until the user unticks it: the chooser of a first run, once closed, stays away.
    dxCheckbox5 = new QCheckBox(QStringLiteral("Don't show this message again"), this);
    dxCheckbox5->setObjectName(QStringLiteral("dxCheckbox5"));
    dxCheckbox5->setChecked(true);
    dxCheckbox5->setGeometry(8, 97, 360, 24);
    // Comes last because it touches both picture lists, m_back and dxCheckbox5, which must all
    // exist by then.
    setFirstPageGeometry();
}

QToolButton* TForm11::makePicture(const Entry& entry, int size) {
    auto* picture = new QToolButton(this);
    picture->resize(size, size);
    picture->setIconSize(QSize(size, size));
    picture->setAutoRaise(true);
    picture->setCursor(Qt::PointingHandCursor);
    // The trimmed name serves as tooltip and, through it, as the label under a model and as the
    // button's text when its picture is missing.
    picture->setToolTip(QString::fromLatin1(entry.titleSuffix).trimmed());
    picture->installEventFilter(this);
    // The entry is held by reference, so it must outlive the button; a temporary would leave the
    // handler with a dangling reference.
    connect(picture, &QToolButton::clicked, this, [this, &entry] { picked(entry); });
    m_suffixes.insert(picture, QLatin1String(entry.titleSuffix));
    return picture;
}

bool TForm11::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a picture changes nothing, so the last name stays in the title until another picture
    // or the back arrow is entered or the first page is laid out anew.
    if (event->type() == QEvent::Enter) {
        if (const auto suffix = m_suffixes.constFind(watched); suffix != m_suffixes.cend())
            showHoverTitle(deviceTypeText() + *suffix);
        else if (watched == m_back)
            setWindowTitle(m_ownTitle);
    }
    return QDialog::eventFilter(watched, event);
}

void TForm11::showHoverTitle(const QString& title) {
    // setWindowTitle delivers WindowTitleChange before it returns, so the flag is up while
    // changeEvent runs and the hovered name is not taken for the window's own title.
    m_hoverTitle = true;
    setWindowTitle(title);
    m_hoverTitle = false;
}

void TForm11::changeEvent(QEvent* event) {
    // Any title but a hovered device's is the window's own: the language file's, or the form's.
    if (event->type() == QEvent::WindowTitleChange && !m_hoverTitle)
        m_ownTitle = windowTitle();
    QDialog::changeEvent(event);
}

// entries must run parallel to pictures: button i takes row i. The pictures are loaded anew at
// each call, so files written since the last showing can appear.
void TForm11::loadPictures(const QList<QToolButton*>& pictures, const Entry* entries) {
    for (int i = 0; i < pictures.size(); ++i) {
        const QIcon icon = pictureWithHover(m_workDir, QLatin1String(entries[i].picture),
                                            QLatin1String(entries[i].hover));
        pictures[i]->setIcon(icon);
        // Without its picture a device still says which it is.
        pictures[i]->setText(icon.isNull() ? pictures[i]->toolTip() : QString());
        pictures[i]->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                                      : Qt::ToolButtonIconOnly);
    }
}

void TForm11::setFirstPageGeometry() {
    m_archosPage = false;
    for (QToolButton* picture : m_archos)
        picture->hide();
    for (QLabel* name : m_archosNames)
        name->hide();
    m_back->hide();
    for (QToolButton* picture : m_first)
        picture->show();
    dxCheckbox5->move(8, 97);
    setFixedSize(610, 163);
    // Not the last hovered device's name, nor an Archos model's.
    setWindowTitle(m_ownTitle);
}

void TForm11::showFirstPage() {
    if (!m_archosPage)
        return;
    // Shrunk about its centre, so that the pictures stay where the user looks.
    const QPoint centre = geometry().center();
    // The centre was read above because this call shrinks the window, from 868 by 300 to 610 by
    // 163.
    setFirstPageGeometry();
    if (isVisible())
        move(centre - QPoint(width() / 2, height() / 2));
}

void TForm11::showArchosPage() {
    m_archosPage = true;
    for (QToolButton* picture : m_first)
        picture->hide();
    dxCheckbox5->move(8, 232);
    loadPictures(m_archos, m_archosEntries);
    for (QToolButton* picture : m_archos)
        picture->show();
    for (QLabel* name : m_archosNames)
        name->show();
    // The arrow's hint is the first page's own words, in the language of the moment.
    m_back->setToolTip(m_ownTitle.trimmed());
    m_back->show();
    setFixedSize(868, 300);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move((desk.width() - 868) / 2, (desk.height() - 276) / 2);
    }
}

void TForm11::openFromDeviceButton() {
    // The box shows the stored switch: 1 ticks it, while anything else, such as a value that
    // hideEvent deleted, leaves it clear.
    dxCheckbox5->setChecked(m_store.readInteger(kSettingsKey, storeNames::kSeenDeviceWarning) ==
                            1u);
    openByItself();
}

void TForm11::openByItself() {
    // The page is laid out before show(), because showEvent may then turn to the models page; the
    // other way round, this call would undo that.
    setFirstPageGeometry();
    show();
    raise();
    activateWindow();
}

QList<QToolButton*> TForm11::shownPictures() const {
    return m_archosPage ? m_archos : m_first;
}

void TForm11::showEvent(QShowEvent* event) {
    loadPictures(m_first, m_firstEntries);
    if (programPath.contains(QLatin1String("Archos")))
        showArchosPage();
    QDialog::showEvent(event);
}

void TForm11::hideEvent(QHideEvent* event) {
    // The choice is stored at hiding, however the window was closed; ticking the box saves nothing
    // while the window stays open.
    if (dxCheckbox5->isChecked())
        m_store.writeInteger(kSettingsKey, storeNames::kSeenDeviceWarning, 1);
    else
        m_store.deleteValue(kSettingsKey, storeNames::kSeenDeviceWarning);
    QDialog::hideEvent(event);
    emit closedByUser();
}

void TForm11::keyPressEvent(QKeyEvent* event) {
    if (m_archosPage && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        showFirstPage();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm11::picked(const Entry& entry) {
    if (!entry.device) {
        // The family is no device yet: its models have a page of their own.
        if (const std::optional<QString> error = chooseArchosFamily(m_settings, m_store))
            tell(*error);
        // Turned even after an error, so that a model can still be picked.
        showArchosPage();
        return;
    }
    const QString device = QLatin1String(entry.device);
    // Closing runs hideEvent first, so listeners get closedByUser before deviceChosen, and the
    // switch is already stored.
    close();
    emit deviceChosen(device);
}

} // namespace vireo
