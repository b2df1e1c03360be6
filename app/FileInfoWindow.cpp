/*
 * Lays out a fixed-size dialog of labelled read-only fields, with an indicator button beside the
 * video and audio values, and fills it from the task's source information. fill() makes a new
 * m_info and pushes it into the fields and indicators; openWindow() calls it, and event() calls it
 * again at each activation, so the window follows the task. Clicks on the indicators read m_info,
 * while bugReportLink() gathers labels and fields back into a mail link. The value and indicator
 * arrays are indexed by InfoValue, not by the row on screen.
 */
#include "app/FileInfoWindow.h"

#include "app/ElidedField.h"
#include "app/EndWindow.h"

#include "lang/LanguageCodes.h"
#include "platform/ValueStore.h"
#include "settings/DeviceCatalogue.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsModel.h"
#include "task/NextTask.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace vireo {

namespace {

constexpr int kRowHeight = 28;
// Row r begins at 24 + 28 * r. The video group's last row, 8, begins at 248 and its field ends at
// 270, inside the group's height of 284.
constexpr int kFirstRow = 24;
constexpr int kLibrariesHeight = 38; // two lines

// The system rows' labels are longer than the others ("Bibliothèques multimédia :"); their
// group has the whole width to spare.
int labelWidth(QWidget* group) {
    // The width hangs on the group's object name, so a group must be named before rows are added
    // to it; otherwise it gets the narrow labels.
    return group->objectName() == QLatin1String("GroupBox3") ? 176 : 118;
}

// The value fields are named after the record values they show, in the order of InfoValue.
const char* const kValueNames[kInfoValueCount] = {"dsMediaVideoComp",      "dsMediaVideoFourCC",
                                                  "dsMediaVideoWidth",     "dsMediaVideoHeight",
                                                  "dsMediaDuration",       "FPS",
                                                  "dsMediaBitrate",        "pixelRate",
                                                  "dsMediaAudioFormatTag", "dsMediaAudioBitrate",
                                                  "dsMediaAudioChannels",  "dsMediaAudioStreams",
                                                  "dsMediaAudioHertz"};

QLabel* rowLabel(QWidget* parent, const char* name, const QString& text, int row) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Three pixels below the top of the field, which brings the label's text level with the
    // field's: in row 2 the field is at 80 and the label at 83.
    label->setGeometry(10, kFirstRow + row * kRowHeight + 3, labelWidth(parent), 18);
    return label;
}

} // namespace

TForm7::TForm7(NextTask& task, ValueStore& store, QWidget* parent)
    : QDialog(parent), m_task(task), m_store(store) {
    setObjectName(QStringLiteral("Form7"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Informations sur le fichier source"));
    setFixedSize(616, 540);
    // Indicator hints and the conversion error both go through this one function.
    tell = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };

    using V = InfoValue;
    GroupBox1 = new QGroupBox(QStringLiteral("Video"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 300, 284);
    // The major type has no verdict and no slot in m_values, so it takes row 0 by itself and the
    // table below begins at row 1.
    videoMajorType =
        valueField(GroupBox1, "Label2", QStringLiteral("Media Major Type :"), 0, "videoMajorType");
    const struct {
        const char* label;
        const char* text;
        V value;
    } videoRows[] = {
        {"Label9", "Compressor :", V::Compressor}, {"Label5", "FourCC :", V::FourCC},
        {"Label6", "Width :", V::Width},           {"Label7", "Height :", V::Height},
        {"Label4", "Duration :", V::Duration},     {"Label8", "Framerate :", V::FrameRate},
        {"Label12", "Bitrate :", V::VideoBitrate}, {"Label14", "Pixels/second :", V::PixelRate},
    };
    int row = 1;
    for (const auto& r : videoRows) {
        // The row gives the place on screen and r.value the slot: "Duration :" stands in row 5 but
        // is stored where fill() looks up V::Duration. fill() walks through all the slots, so each
        // InfoValue needs a row in one of the two tables; the 8 video and 5 audio rows match the
        // 13 names.
        m_values[size_t(r.value)] = valueField(GroupBox1, r.label, QString::fromLatin1(r.text), row,
                                               kValueNames[int(r.value)]);
        m_indicators[size_t(r.value)] = indicatorAt(GroupBox1, row, r.value);
        ++row;
    }

    GroupBox2 = new QGroupBox(QStringLiteral("Audio"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(316, 8, 292, 284);
    audioMajorType =
        valueField(GroupBox2, "Label25", QStringLiteral("Media Major Type :"), 0, "audioMajorType");
    const struct {
        const char* label;
        const char* text;
        V value;
    } audioRows[] = {
        {"Label10", "Audio Format :", V::AudioFormat}, {"Label15", "Bitrate :", V::AudioBitrate},
        {"Label13", "Channels :", V::Channels},        {"Label16", "Streams :", V::Streams},
        {"Label11", "Hertz :", V::SamplingRate},
    };
    row = 1;
    for (const auto& r : audioRows) {
        m_values[size_t(r.value)] = valueField(GroupBox2, r.label, QString::fromLatin1(r.text), row,
                                               kValueNames[int(r.value)]);
        m_indicators[size_t(r.value)] = indicatorAt(GroupBox2, row, r.value);
        ++row;
    }

    // On Linux the media framework is the FFmpeg libraries and the system is the distribution.
    // Four libraries and their versions make a long text: the group takes the whole width and
    // that text wraps onto a second line rather than being cut.
    GroupBox3 = new QGroupBox(QStringLiteral("Systeme"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 296, 600, 96);
    // Made before the system's name, which takes its left edge and width from this field.
    frameworkVersion = librariesField();
    systemName = valueField(GroupBox3, "Label3", QStringLiteral("Systeme :"), 0, "systemName");
    // Replaces the place valueField() gave it in row 0, which the two-line field covers. The top
    // is 24 + 38 + 4 = 66 and the bottom 88, inside the group's 96.
    systemName->setGeometry(frameworkVersion->x(), kFirstRow + kLibrariesHeight + 4,
                            frameworkVersion->width(), 22);
    GroupBox3->findChild<QLabel*>(QStringLiteral("Label3"))
        ->move(10, kFirstRow + kLibrariesHeight + 4 + 3);

    GroupBox4 = new QGroupBox(QStringLiteral("Decodeurs installes"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(8, 394, 600, 96);
    ListBox1 = new QListWidget(GroupBox4);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 20, 584, 68);

    dxButton15 = new QPushButton(QStringLiteral("Bug report"), this);
    dxButton15->setObjectName(QStringLiteral("dxButton15"));
    dxButton15->setToolTip(QStringLiteral("Send an email to the author describing the problem"));
    dxButton15->setGeometry(8, 496, 200, 34);
    dxButton5 = new QPushButton(QStringLiteral("Fermer"), this);
    dxButton5->setObjectName(QStringLiteral("dxButton5"));
    dxButton5->setToolTip(QStringLiteral("Fermer cette fenetre"));
    dxButton5->setGeometry(408, 496, 200, 34);
    connect(dxButton5, &QPushButton::clicked, this, &QDialog::close);
    // The link is built at the click, so it carries what the fields show at that moment.
    connect(dxButton15, &QPushButton::clicked, this,
            [this] { QProcess::startDetached(openProgram, {bugReportLink().toString()}); });
}

QLineEdit* TForm7::valueField(QWidget* group, const char* labelName, const QString& label, int row,
                              const char* fieldName) {
    rowLabel(group, labelName, label, row);
    // A codec's long name ends in "…" and is whole in the hint.
    auto* field = new ElidedField(group);
    if (fieldName)
        field->setObjectName(QLatin1String(fieldName));
    const int x = labelWidth(group) + 12;
    // The 30 pixels kept free on the right are for the indicator. In the video group, 300 wide,
    // the field starts at 130, is 140 wide and ends at 270; the indicator begins at 274.
    field->setGeometry(x, kFirstRow + row * kRowHeight, group->width() - x - 30, 22);
    return field;
}

QLabel* TForm7::librariesField() {
    // Centred against the two-line field: 24 + (38 - 18) / 2 = 34.
    rowLabel(GroupBox3, "Label1", QStringLiteral("Bibliotheques media :"), 0)
        ->move(10, kFirstRow + (kLibrariesHeight - 18) / 2);
    // A label, because a line edit cannot wrap its text. Selection by mouse has to be switched on
    // so that the versions can still be copied.
    auto* field = new QLabel(GroupBox3);
    field->setObjectName(QStringLiteral("frameworkVersion"));
    field->setWordWrap(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Drawn as the other value fields are: a sunken white box.
    field->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    field->setBackgroundRole(QPalette::Base);
    field->setAutoFillBackground(true);
    field->setMargin(2);
    const int x = labelWidth(GroupBox3) + 12;
    // There is no indicator in this group, so a margin of 10 is enough: 600 - 188 - 10 leaves 402
    // for the text.
    field->setGeometry(x, kFirstRow, GroupBox3->width() - x - 10, kLibrariesHeight);
    return field;
}

QToolButton* TForm7::indicatorAt(QWidget* group, int row, InfoValue value) {
    auto* indicator = new QToolButton(group);
    indicator->setObjectName(QStringLiteral("Indicator%1").arg(int(value)));
    indicator->setAutoRaise(true);
    indicator->setIconSize(QSize(16, 16));
    indicator->setGeometry(group->width() - 26, kFirstRow + row * kRowHeight + 1, 20, 20);
    // Captures the value and not its hint, since fill() replaces m_info and the click must tell
    // the present hint. With an empty hint the click does nothing.
    connect(indicator, &QToolButton::clicked, this, [this, value] {
        const QString& hint = m_info.indicator(value).hint;
        if (!hint.isEmpty())
            tell(hint);
    });
    return indicator;
}

void TForm7::showIndicator(InfoValue value) {
    QToolButton* indicator = m_indicators[size_t(value)];
    const Indicator& state = m_info.indicator(value);
    const char* picture = nullptr;
    switch (state.state) {
    case Verdict::None:
        break;
    case Verdict::Yes:
        picture = "yes";
        break;
    case Verdict::No:
        picture = "no";
        break;
    // A failed check looks the same as an uncertain one; only the hint can tell the two apart.
    case Verdict::Maybe:
    case Verdict::Failed:
        picture = "maybe";
        break;
    }
    // Keeps the picture's name, or an empty text for no verdict, because an icon cannot be asked
    // which picture it was made from.
    indicator->setProperty("verdict", picture ? QString::fromLatin1(picture) : QString());
    indicator->setToolTip(state.hint);
    // Without a verdict the old icon is dropped and the button hidden, so nothing from an earlier
    // source stays visible or can be clicked.
    if (!picture) {
        indicator->setIcon(QIcon());
        indicator->setVisible(false);
        return;
    }
    // The verdict pictures are not among the working directory's files: they are read where
    // the program carries them. The hover picture is the active mode of the same icon.
    const QString carried = QStringLiteral(":/embedded/") + QLatin1String(picture);
    QIcon icon(carried);
    icon.addFile(carried + QStringLiteral("_over"), QSize(), QIcon::Active);
    indicator->setIcon(icon);
    indicator->setVisible(true);
}

void TForm7::openWindow() {
    show();
    raise();
    activateWindow();
    // Activation may already have led to a fill through event(), but a window manager can refuse
    // to activate the window, so it is filled here in any case. Filling twice does no harm, as
    // each value is replaced.
    fill();
    // Only here: a message box shown at each activation would bring itself back.
    if (m_info.conversionError)
        tell(*m_info.conversionError);
}

void TForm7::fill() {
    const QString device = m_task.settings().device();
    // Set before the information is made, because m_texts is passed to that call. Without a
    // languageCode function the English separator is used.
    m_texts.decimalSeparator = decimalSeparator(languageCode ? languageCode() : QString(kEnglish));
    m_info = fillFileInformation(m_task.VidInfo, device,
                                 QString::fromLatin1(deviceInfo(device).shortName), m_texts);
    videoMajorType->setText(m_info.videoMajorType);
    audioMajorType->setText(m_info.audioMajorType);
    for (int i = 0; i < kInfoValueCount; ++i) {
        QLineEdit* field = m_values[size_t(i)];
        const QString& text = m_info.values[size_t(i)];
        field->setText(text);
        // setText() leaves the cursor at the end, and a long text would then show its tail once
        // the field has the focus.
        field->setCursorPosition(0);
        showIndicator(InfoValue(i));
    }
    frameworkVersion->setText(mediaLibrariesVersion());
    frameworkVersion->setToolTip(frameworkVersion->text());
    systemName->setText(operatingSystemName());
    systemName->setCursorPosition(0);
    // ElidedField sets a hint only for a text that is cut; here the name is given as the hint even
    // when it fits.
    systemName->setToolTip(systemName->text());
    // addItems() appends, so without clearing first the list would grow at each activation.
    ListBox1->clear();
    ListBox1->addItems(installedDecoders());
}

// Builds the mail from the widgets rather than from m_info, so the report reads as the window does
// and needs a fill() before it. Only the file name and the program's title come from elsewhere.
QUrl TForm7::bugReportLink() const {
    auto line = [](QWidget* group, const char* label, const QString& value) {
        // Gives, for example, "Width : 640". findChild() returns null for an unknown name, so each
        // label name used below must be one that the constructor gave within that same group;
        // renaming or moving a row means changing it here too.
        return group->findChild<QLabel*>(QLatin1String(label))->text() + QLatin1Char(' ') + value;
    };
    using V = InfoValue;
    const QStringList lines = {
        windowTitle(),
        GroupBox1->title(),
        line(GroupBox1, "Label2", videoMajorType->text()),
        line(GroupBox1, "Label4", m_values[size_t(V::Duration)]->text()),
        line(GroupBox1, "Label5", m_values[size_t(V::FourCC)]->text()),
        line(GroupBox1, "Label6", m_values[size_t(V::Width)]->text()),
        line(GroupBox1, "Label7", m_values[size_t(V::Height)]->text()),
        line(GroupBox1, "Label9", m_values[size_t(V::Compressor)]->text()),
        GroupBox2->title(),
        line(GroupBox2, "Label25", audioMajorType->text()),
        line(GroupBox2, "Label10", m_values[size_t(V::AudioFormat)]->text()),
        line(GroupBox2, "Label11", m_values[size_t(V::SamplingRate)]->text()),
        line(GroupBox1, "Label8", m_values[size_t(V::FrameRate)]->text()),
        line(GroupBox2, "Label13", m_values[size_t(V::Channels)]->text()),
        GroupBox3->title(),
        line(GroupBox3, "Label1", frameworkVersion->text()),
        line(GroupBox3, "Label3", systemName->text()),
        QStringLiteral("File : ") + m_task.sourceField,
        QStringLiteral("Version : ") + (mainTitle ? mainTitle() : QString()),
    };
    // Every text is percent-encoded into the link, so that a file name holding "&" or "?"
    // stays text of the body and cannot add fields to the message.
    const QString address =
        m_store.readString(kSettingsKey, QLatin1String(TForm8::kSupportAddressValue))
            .value_or(QString());
    // Mail links want CR LF as the line break inside a body, encoded here as %0D%0A. The last line
    // gets one as well, so text typed after it starts on a new line.
    const QByteArray body =
        QUrl::toPercentEncoding(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The parts are already encoded, hence fromEncoded(): a title such as "A & B" has become
    // "A%20%26%20B", while the "&" before "body" remains a separator. "@" is exempted so that the
    // address stays readable. With no address in the settings, the link simply has no recipient.
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject=" +
                             QUrl::toPercentEncoding(dxButton15->text()) + "&body=" + body);
}

bool TForm7::event(QEvent* event) {
    // Coming back from another window refreshes the fields, as the source or the device may have
    // changed meanwhile. Closing a message box of this dialog can activate it again too, which is
    // harmless because fill() opens none.
    if (event->type() == QEvent::WindowActivate && isVisible())
        fill();
    return QDialog::event(event);
}

void TForm7::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Tied to hiding and not to a button, so the close button, the close box, Escape and a hide()
    // from code all send the signal.
    emit closedByUser();
}

} // namespace vireo
