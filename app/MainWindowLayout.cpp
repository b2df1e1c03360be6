// TForm1's controls at their places in the 810 x 557 client area, with the window definition's
// own (French) texts. Object names are the component names the language files use.

#include "app/DevicePictures.h"
#include "app/MainWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace vireo {

namespace {

// Hands the widget back with its own type, so creation, naming and assignment fit in one
// expression and the result still offers the calls of a QLineEdit or QSlider. The name must be
// plain Latin-1 text.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A negative w or h means "as large as the text needs"; any other value is taken as it is. Label28
// passes neither and gets its natural size, while Label8 is fixed at 177 x 25. The size is settled
// here once: a longer text set later does not widen the label.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1,
              int h = -1) {
    auto* l = named(new QLabel(text, parent), name);
    // Must come before setGeometry, which reads width() and height() back as the natural size.
    // Without it they would be Qt's default size for a new child widget, whatever the text.
    l->adjustSize();
    l->setGeometry(x, y, w < 0 ? l->width() : w, h < 0 ? l->height() : h);
    return l;
}

// The hint becomes the tooltip, which glyph() later reads, so a button has to be made here with
// its hint before glyph() is called on it.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint,
                    int x, int y, int w, int h) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setToolTip(hint);
    b->setGeometry(x, y, w, h);
    return b;
}

// Only x, y and the width vary; the height is 17 for each slider. The figure shown beside a slider
// is a separate label, so a changed start value has to be changed in that label's text too.
QSlider* slider(QWidget* parent, const char* name, int minimum, int maximum, int value, int x,
                int y, int w) {
    // A slider rather than a scroll bar: at this width a scroll bar's arrows leave its thumb no
    // room to show the position.
    auto* s = named(new QSlider(Qt::Horizontal, parent), name);
    s->setRange(minimum, maximum);
    s->setValue(value);
    // Page Up and Page Down move by 5 whatever the range: a quarter of ScrollBar1's 0 to 20, but
    // the whole of ScrollBar2's 1 to 6 in one step (1 + 5 = 6).
    s->setPageStep(5);
    s->setGeometry(x, y, w, 17);
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

// The position is inside the parent, with only x free: the fixed top of 1 and height of 24 end at
// 25, within the 26 pixels of Panel2.
QScrollBar* spin(QWidget* parent, const char* name, int minimum, int maximum, int value, int x) {
    // A vertical bar's upper arrow lowers the index, as the panel's spins do.
    auto* s = named(new QScrollBar(Qt::Vertical, parent), name);
    // The range goes first, because setValue clamps to the range in force. A new bar runs from 0
    // to 99, so UpDown3's start value of 100 would otherwise be cut to 99.
    s->setRange(minimum, maximum);
    s->setValue(value);
    s->setGeometry(x, 1, 16, 24);
    s->setFocusPolicy(Qt::NoFocus); // until the panel slides in
    return s;
}

// The longer side picks the direction: 353 x 9 gives a horizontal line, 9 x 438 a vertical one,
// and equal sides would give a vertical one. The frame has no name and no pointer is kept; its
// parent owns it and deletes it.
void bar(QWidget* parent, int x, int y, int w, int h) {
    auto* f = new QFrame(parent);
    f->setFrameShape(w > h ? QFrame::HLine : QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(x, y, w, h);
}

// The small buttons of steps 1 and 2 show pictures: the language files leave their captions
// empty, as the buttons of the first Windows versions had glyphs.
void glyph(QPushButton* b, const QIcon& icon) {
    // The icon is shown at 20 x 20 inside a button 35 pixels wide. The accessible name is copied
    // from the tooltip at this moment, so that a button without a caption still has a name for a
    // screen reader; a tooltip changed later does not carry over.
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setAccessibleName(b->toolTip());
}

// "ST" for subtitles: no theme has a picture that says it.
QIcon letters(const QString& text, const QFont& base) {
    // Drawn at 40 x 40, twice the size at which glyph() shows it, so it stays sharp when scaled.
    // The frame runs from x 2 to 38 and the pen is 2 wide, so the stroke reaches from 1 to 39 and
    // is not cut off at the edge.
    QPixmap picture(40, 40);
    // A new pixmap's contents are undefined; without the fill, the area around the rounded frame
    // could show leftover pixels.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 110), 2));
    p.setBrush(QColor(235, 240, 248));
    p.drawRoundedRect(QRectF(2, 6, 36, 28), 5, 5);
    QFont font = base;
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(2, 6, 36, 28), Qt::AlignCenter, text);
    return QIcon(picture);
}

// Unlike in label(), w is a minimum here: the title gets the larger of w and its natural width, so
// a bold text is not cut when the font runs wide. Without w the natural width is used.
QLabel* stepTitle(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1,
                  int h = 23) {
    QLabel* l = label(parent, name, text, x, y);
    QFont font = l->font();
    font.setBold(true);
    font.setPixelSize(13);
    l->setFont(font);
    // Measured a second time because label() measured the text in the window's 11-pixel font; bold
    // at 13 pixels needs more room.
    l->adjustSize();
    l->setGeometry(x, y, std::max(w, l->width()), h);
    return l;
}

} // namespace

// Builds the whole window with fixed coordinates and no layout manager. The order matters: the
// font comes before the first label, the switches before the task list that lies over them, and
// the tab chain after the controls it links. m_workDir has to be set already, since
// buildStepFour() passes it on for the orientation pictures.
void TForm1::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    // With absolute positions nothing would move or grow in a resized window, so the size is
    // fixed. The status strip ends exactly at the lower edge: 537 + 20 = 557.
    setFixedSize(810, 557);
    // The positions are those of an 8-point dialog font: texts are sized to fit them.
    QFont small = font();
    // Set before any child exists: the children inherit this font, and label(), stepTitle() and
    // the check boxes measure their texts as soon as they are made.
    small.setPixelSize(11);
    setFont(small);

    // Step 1, the source.
    stepTitle(this, "Label3", QStringLiteral("1  -  Fichier a compresser :"), 16, 6, 233);
    Edit4 = named(new QLineEdit(this), "Edit4");
    Edit4->setReadOnly(true);
    Edit4->setGeometry(16, 32, 217, 21);
    Button1 = button(this, "Button1", QStringLiteral("..."), QStringLiteral("Parcourir"), 240, 24,
                     35, 33);
    dxButton21 = button(this, "dxButton21", QStringLiteral("ST"), QStringLiteral("Subtitles"), 280,
                        24, 35, 33);
    dxButton17 =
        button(this, "dxButton17", QStringLiteral("i"), QStringLiteral("Info"), 320, 24, 35, 33);
    dxButton17->setEnabled(false);
    glyph(Button1, style()->standardIcon(QStyle::SP_DirOpenIcon));
    glyph(dxButton21, letters(QStringLiteral("ST"), font()));
    glyph(dxButton17, style()->standardIcon(QStyle::SP_MessageBoxInformation));
    // The caption given to button() would otherwise stand beside the picture in the narrow button.
    // The tooltip stays, and so does the accessible name glyph() took from it.
    for (QPushButton* b : {Button1, dxButton21, dxButton17})
        b->setText(QString());
    bar(this, 8, 64, 353, 9);

    // Step 2, the output.
    stepTitle(this, "Label2", QStringLiteral("2  -  Fichier de destination :"), 16, 76, 289);
    Edit5 = named(new QLineEdit(this), "Edit5");
    Edit5->setReadOnly(true);
    Edit5->setGeometry(16, 98, 257, 21);
    dxButton22 = button(this, "dxButton22", QStringLiteral("ST"), QStringLiteral("Subtitles"), 280,
                        92, 35, 33);
    dxButton2 = button(this, "dxButton2", QStringLiteral("..."), QStringLiteral("Parcourir"), 320,
                       92, 35, 33);
    glyph(dxButton2, style()->standardIcon(QStyle::SP_DialogSaveButton));
    glyph(dxButton22, letters(QStringLiteral("ST"), font()));
    for (QPushButton* b : {dxButton2, dxButton22})
        b->setText(QString());
    bar(this, 8, 132, 353, 9);

    // Step 3, the output format.
    stepTitle(this, "Label16", QStringLiteral("3  -  Options du format de sortie  (\"AVI\")"), 16,
              144);
    // Right-aligned from x 0 to 114, so the text ends just before its figure whatever its length.
    // The row then joins up: the figure takes 116 to 136 and the slider starts at 136.
    Label4 = label(this, "Label4", QStringLiteral("Qualite video :"), 0, 186, 114);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label5 = label(this, "Label5", QStringLiteral("12"), 116, 188, 20);
    ScrollBar1 = slider(this, "ScrollBar1", 0, 20, 12, 136, 186, 57);
    Label12 = label(this, "Label12", QStringLiteral("Qualite audio :"), 0, 212, 114);
    Label12->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label13 = label(this, "Label13", QStringLiteral("1"), 116, 214, 20);
    ScrollBar2 = slider(this, "ScrollBar2", 1, 6, 1, 136, 212, 57);
    // Starts empty, so it needs its explicit size; measured from its text it would have next to no
    // width for what is written into it later.
    Label8 = label(this, "Label8", QString(), 192, 196, 177, 25);
    Label8->setAlignment(Qt::AlignCenter);

    Label10 = label(this, "Label10", QStringLiteral("Lumiere : +"), 0, 238, 86);
    Label10->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label11 = label(this, "Label11", QStringLiteral("6"), 88, 238, 20);
    // No member keeps this label; after this it can be reached only as a child of the window, by
    // its object name. The row has no slack: figure 88 to 108, percent sign 108 to 120, slider
    // from 120.
    label(this, "Label23", QStringLiteral("%"), 108, 238, 12);
    ScrollBar4 = slider(this, "ScrollBar4", 0, 80, 6, 120, 237, 50);
    Label22 = label(this, "Label22", QStringLiteral("Couleurs :"), 176, 238, 82);
    // The sign reaches into the figure's left margin: six pixels cut off its right arm.
    Label20 = label(this, "Label20", QStringLiteral("+"), 260, 238, 9);
    // Overlaps the sign on purpose: Label20 covers 260 to 269 and this label starts at 266. The
    // 3-pixel margin moves the digits to 269, just clear of the sign.
    Label21 = label(this, "Label21", QStringLiteral("0"), 266, 238, 18);
    Label21->setContentsMargins(3, 0, 0, 0); // clear of the sign's glyph
    label(this, "Label26", QStringLiteral("%"), 284, 238, 12);
    // The middle of 0 to 72 is 36, and that position goes with the "+" and "0" in the labels: the
    // start value is the neutral one, not the lowest.
    ScrollBar6 = slider(this, "ScrollBar6", 0, 72, 36, 296, 237, 57);

    Label19 = label(this, "Label19", QStringLiteral("Volume : +"), 8, 262, 72);
    Label18 = label(this, "Label18", QStringLiteral("0"), 80, 262, 26);
    label(this, "Label27", QStringLiteral("%"), 108, 262, 12);
    // 361 values on a slider 50 pixels wide: one pixel of the mouse skips about seven of them.
    // Single values are reached with the arrow keys, which is why slider() gives strong focus.
    ScrollBar5 = slider(this, "ScrollBar5", 0, 360, 0, 120, 261, 50);
    Label24 = label(this, "Label24", QStringLiteral("Contrast :"), 176, 262, 82);
    label(this, "Label31", QStringLiteral("+"), 260, 262, 9);
    Label25 = label(this, "Label25", QStringLiteral("0"), 266, 262, 18);
    Label25->setContentsMargins(3, 0, 0, 0);
    label(this, "Label32", QStringLiteral("%"), 284, 262, 12);
    ScrollBar7 = slider(this, "ScrollBar7", 0, 60, 0, 296, 261, 57);

    Label7 = label(this, "Label7", QStringLiteral("Taille de la video : 320x240"), 8, 288, 225, 20);
    dxButton6 = button(this, "dxButton6", QStringLiteral("Changer"),
                       QStringLiteral("Redimensionner la video"), 240, 284, 105, 28);
    dxButton18 = button(this, "dxButton18", QStringLiteral("Cropping"),
                        QStringLiteral("Cut the video borders"), 16, 316, 153, 30);
    dxButton11 =
        button(this, "dxButton11", QStringLiteral("Decoupage video"),
               QStringLiteral("Selectionner seulement une partie de la video"), 184, 316, 169, 30);
    dxButton11->setEnabled(false);
    bar(this, 8, 356, 353, 9);
    dxButton16 =
        button(this, "dxButton16", QStringLiteral("Previsualisation"), QString(), 16, 374, 153, 30);
    dxButton3 =
        button(this, "dxButton3", QStringLiteral("Ajout a la liste"),
               QStringLiteral("Ajouter cette tache a la liste de taches"), 176, 374, 177, 30);
    dxButton1 = button(this, "dxButton1", QStringLiteral("Encodage direct"),
                       QStringLiteral("Compresser ce fichier directement sans l'ajouter a la liste "
                                      "des taches"),
                       40, 412, 289, 33);
    bar(this, 368, 8, 9, 438);

    // The advanced audio panel: mostly outside the window until its link slides it in.
    Panel2 = named(new QFrame(this), "Panel2");
    static_cast<QFrame*>(Panel2)->setFrameShape(QFrame::StyledPanel);
    // The panel slides over the audio quality row (Label12 and ScrollBar2 at y 212). A child
    // widget does not paint its own background by default, so those controls would show through.
    Panel2->setAutoFillBackground(true);
    Panel2->setGeometry(AudioPanelAnimation::kClosedLeft, 208, 357, 26);
    StaticText1 = label(Panel2, "StaticText1", QStringLiteral("22050"), 4, 5, 50);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label29 = label(Panel2, "Label29", QStringLiteral("Hz"), 58, 5, 20);
    // The bars hold positions, not the figures shown: 5 in the range 0 to 7 goes with the text
    // 22050, and 58 in 0 to 60 with 24. Text and start value are set separately and have to be
    // kept in step.
    UpDown1 = spin(Panel2, "UpDown1", 0, 7, 5, 80);
    StaticText2 = label(Panel2, "StaticText2", QStringLiteral("24"), 104, 5, 30);
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label30 = label(Panel2, "Label30", QStringLiteral("kbps"), 138, 5, 34);
    UpDown2 = spin(Panel2, "UpDown2", 0, 60, 58, 174);
    StaticText3 = label(Panel2, "StaticText3", QStringLiteral("Mono"), 200, 5, 50);
    UpDown3 = spin(Panel2, "UpDown3", 0, 10000, 100, 252);
    AudioToggle = named(new QToolButton(Panel2), "Label33");
    AudioToggle->setText(QStringLiteral(">"));
    AudioToggle->setAutoRaise(true);
    // Placed at the panel's right end (346 + 11 = 357), the part that stays in the window while
    // the rest is out past the left edge; elsewhere the closed panel could not be opened with the
    // mouse.
    AudioToggle->setGeometry(346, 1, 11, 24);
    Panel2->raise();

    buildSwitches();
    buildStepFour();

    // Step 5, the finishing tools.
    bar(this, 8, 454, 793, 9);
    stepTitle(this, "Label1", QStringLiteral("5  -  Options de finition de l'encodage"), 16, 464);
    dxButton12 = button(this, "dxButton12", QStringLiteral("Corriger la synchro Son/Video"),
                        QString(), 8, 492, 281, 33);
    dxButton13 = button(this, "dxButton13", QStringLiteral("Lire un fichier encode"),
                        QStringLiteral("Lire un fichier encode en le remettant a l'horizontale"),
                        296, 492, 241, 33);
    bar(this, 544, 468, 9, 60);
    dxButton15 = button(this, "dxButton15", QStringLiteral("Aide"), QStringLiteral("Lancer l'aide"),
                        560, 484, 105, 33);
    dxButton5 = button(this, "dxButton5", QStringLiteral("Quitter"),
                       QStringLiteral("Quitter le programme"), 672, 484, 121, 33);
    label(this, "Label6", QString(), 792, -8, 49, 21);
    buildStatusBar();
    buildHiddenState();
    // Last of the builders, since it uses the controls the others made. A switch without a box
    // would make m_switchBoxes.at() throw std::out_of_range.
    setTabChain();

    // Both timers are only prepared here and do not run yet; addToList(), for one, calls unfold()
    // and then starts this one. At 36 ms a tick, the panels move about 28 times a second.
    m_taskPanelTimer = new QTimer(this);
    m_taskPanelTimer->setInterval(36);
    m_audioPanelTimer = new QTimer(this);
    m_audioPanelTimer->setInterval(36);
}

// Makes one check box per Switch and files it in m_switchBoxes, through which setTabChain() and
// coverSwitches() reach it. A new switch needs its line here and its place in the tab chain;
// coverSwitches() picks it up from the map by itself.
void TForm1::buildSwitches() {
    auto sw = [this](Switch id, const char* name, const QString& text, const QString& hint, int x,
                     int y) {
        auto* box = named(new QCheckBox(text, this), name);
        box->setToolTip(hint);
        box->adjustSize();
        box->move(x, y);
        m_switchBoxes[id] = box;
    };
    // The captions over the switch groups have no key: they keep their form text. Label14 and
    // Label15 are the window's two hidden labels, which the language files still fill.
    label(this, "Label34", QStringLiteral("Advanced video options :"), 424, 154);
    label(this, "Label14", QString(), 424, 154)->hide();
    sw(Switch::VideoCopy, "sCheckbox1", QStringLiteral("Video Direct Stream Copy"),
       QStringLiteral("The video stream is not reencoded"), 400, 178);
    sw(Switch::BFrames, "dxCheckbox12", QStringLiteral("B-Frames"),
       QStringLiteral("Adds Bidirectionnal Frames into the video created."), 696, 178);
    sw(Switch::TwoPass, "dxCheckbox1", QStringLiteral("2 - pass encoding"), QString(), 400, 202);
    sw(Switch::Deinterlace, "dxCheckbox8", QStringLiteral("Deinterlace"),
       QStringLiteral("De-interlace output"), 608, 202);
    sw(Switch::VHQ, "dxCheckbox9", QStringLiteral("VHQ"), QStringLiteral("Very High Quality - "),
       728, 202);
    sw(Switch::FramerateOverride, "dxCheckbox2", QStringLiteral("Framerate (fps) :"),
       QStringLiteral("Force the output framerate"), 400, 226);
    Edit3 = named(new QLineEdit(QStringLiteral("20,00000"), this), "Edit3");
    Edit3->setGeometry(600, 227, 56, 19);
    Edit3->hide();
    sw(Switch::IVTC, "dxCheckbox7", QStringLiteral("IVTC"),
       QStringLiteral("Useful for fixing syncing issues with NTSC movies"), 664, 226);
    sw(Switch::XviD, "dxCheckbox10", QStringLiteral("XviD"),
       QStringLiteral("Use the XviD codec as the video compressor"), 728, 226);
    label(this, "Label35", QStringLiteral("Advanced audio options :"), 424, 278);
    label(this, "Label15", QString(), 424, 278)->hide();
    sw(Switch::AudioCopy, "dxCheckbox6", QStringLiteral("Audio Direct Stream Copy"),
       QStringLiteral("No audio re-compression"), 400, 302);
    sw(Switch::NoAudio, "dxCheckbox3", QStringLiteral("No Audio"),
       QStringLiteral("Create a video file with no audio stream"), 648, 302);
    sw(Switch::Live, "sCheckbox2", QStringLiteral("Live effect"),
       QStringLiteral("Gives the audio track a \"live\" effect by increasing the differences "
                      "between the right and left audio channels"),
       400, 326);
    sw(Switch::VolNorm, "sCheckbox3", QStringLiteral("Normalize audio"),
       QStringLiteral("Dynamically raises the volume when it is low and lowers it when it is high"),
       592, 326);
    // The only box ticked at build time; the others start clear, as a QCheckBox does. It must
    // follow the sw() call for VolNorm, as operator[] on a missing key would insert a null
    // pointer.
    m_switchBoxes[Switch::VolNorm]->setChecked(true);

    dxButton20 = button(this, "dxButton20", QStringLiteral("Save settings"),
                        QStringLiteral("Save some preset parameters to a file"), 400, 372, 193, 28);
    dxButton19 =
        button(this, "dxButton19", QStringLiteral("Open settings"),
               QStringLiteral("Load some preset parameters from a file"), 600, 372, 185, 28);
    // These two buttons start at y 412, below the lower edge of the unfolded task list (88 + 316 =
    // 404), so they stay within reach while the list hides the switches.
    dxButton14 = button(this, "dxButton14", QStringLiteral("Options avancees"), QString(), 384, 412,
                        209, 33);
    dxButton4 = button(this, "dxButton4", QStringLiteral("Tout compresser"),
                       QStringLiteral("Compresser la totalite des taches"), 600, 412, 201, 33);
}

// Puts the device and orientation controls down first and lays the task list and its panel over
// them. The stacking at the end is part of the result, not decoration.
void TForm1::buildStepFour() {
    Label9 = label(this, "Label9", QStringLiteral("Type de materiel : PDA"), 392, 48, 337, 20);
    DeviceButton = named(new QToolButton(this), "futureImage1");
    DeviceButton->setGeometry(736, 28, 60, 60);
    DeviceButton->setAutoRaise(true);
    DeviceButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Label28 = label(this, "Label28", QStringLiteral("Orientation :"), 400, 94);
    const char* names[3] = {"futureImage2", "futureImage3", "futureImage4"};
    // Three buttons share one place and only the one with index 1 starts visible. Showing another
    // orientation means hiding the current button as well, or the two would overlap. The index is
    // also the number passed to orientationPicture().
    for (int i = 0; i < 3; ++i) {
        OrientationPictures[i] = named(new QToolButton(this), names[i]);
        OrientationPictures[i]->setIcon(orientationPicture(m_workDir, i));
        OrientationPictures[i]->setIconSize(QSize(60, 60));
        OrientationPictures[i]->setAutoRaise(true); // the hover picture under the mouse
        OrientationPictures[i]->setGeometry(528, 74, 60, 60);
        OrientationPictures[i]->setVisible(i == 1);
    }

    ListBox4 = named(new QListWidget(this), "ListBox4");
    // Unfolded, the list reaches from y 88 to 404 and hides the switches, the frame rate field,
    // and the two settings buttons, which end at 400.
    ListBox4->setGeometry(392, 88, 401, 316);
    ListBox4->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Panel1 = named(new QFrame(this), "Panel1");
    static_cast<QFrame*>(Panel1)->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(384, 0, 425, 89);
    QLabel* title =
        stepTitle(Panel1, "Label17", QStringLiteral("4  -  Gestion des taches d'encodage"), 8, 6);
    // Replaces the natural width from stepTitle() with nearly the whole panel (8 + 409 = 417 of
    // 425), so a longer title in another language has room.
    title->setGeometry(8, 6, 409, 23);
    // The buttons are children of Panel1, so x counts from the panel's edge and they move with it.
    // Having no caption, they take the hint as their accessible name too.
    auto picture = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint,
                          int x) {
        QPushButton* b = button(Panel1, name, QString(), hint, x, 38, 46, 41);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(28, 28));
        b->setAccessibleName(hint);
        return b;
    };
    dxButton7 = picture("dxButton7", QStyle::SP_DialogOpenButton,
                        QStringLiteral("Ouvrir un fichier liste"), 50);
    dxButton10 = picture("dxButton10", QStyle::SP_DialogSaveButton,
                         QStringLiteral("Enregister la liste"), 140);
    dxButton8 =
        picture("dxButton8", QStyle::SP_TrashIcon, QStringLiteral("Supprimer la ligne"), 230);
    dxButton9 =
        picture("dxButton9", QStyle::SP_BrowserReload, QStringLiteral("Reinitialiser tout"), 320);
    // The order of these two calls counts: the panel ends at 89 and the list starts at 88, so they
    // share a row of pixels, and the panel, raised last, is drawn on top there.
    ListBox4->raise();
    Panel1->raise();
}

void TForm1::buildHiddenState() {
    // The window's state as other windows and the language files know it, by name. The model of
    // the next task and the task list hold the truth; these lists show it (refreshHiddenState).
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    for (QLineEdit* field : {Edit1, Edit2}) {
        field->setReadOnly(true);
        field->hide();
    }
    // ListBox4 is left out because it is the visible task list, made in buildStepFour(). The
    // window owns these lists, and m_hiddenLists finds them by the same name that is their object
    // name.
    const char* lists[] = {"ListBox1", "ListBox2", "ListBox3", "ListBox5",
                           "ListBox6", "ListBox7", "ListBox8"};
    for (const char* name : lists) {
        auto* list = named(new QListWidget(this), name);
        list->hide();
        m_hiddenLists[QLatin1String(name)] = list;
    }
}

void TForm1::setTabChain() {
    // The keyboard follows the five steps: source, output, format, then the device and the task
    // list with the switches it uncovers, then the finishing tools.
    QList<QWidget*> chain = {Edit4,      Button1,    dxButton21, dxButton17, Edit5,
                             dxButton22, dxButton2,  ScrollBar1, ScrollBar2, AudioToggle,
                             UpDown1,    UpDown2,    UpDown3,    ScrollBar4, ScrollBar6,
                             ScrollBar5, ScrollBar7, dxButton6,  dxButton18, dxButton11,
                             dxButton16, dxButton3,  dxButton1,  DeviceButton};
    // All three go in although two are hidden: Tab passes over hidden widgets, so whichever
    // picture is visible takes this place without the chain being rebuilt.
    for (QToolButton* picture : OrientationPictures)
        chain << picture;
    // In the order on screen, not by number: the buttons stand at x 50, 140, 230 and 320.
    chain << dxButton7 << dxButton10 << dxButton8 << dxButton9 << ListBox4;
    for (Switch id : {Switch::VideoCopy, Switch::BFrames, Switch::TwoPass, Switch::Deinterlace,
                      Switch::VHQ, Switch::FramerateOverride})
        chain << m_switchBoxes.at(id);
    // Straight after FramerateOverride, whose value it holds, and before IVTC, which stands to its
    // right. While hidden it is skipped.
    chain << Edit3;
    for (Switch id : {Switch::IVTC, Switch::XviD, Switch::AudioCopy, Switch::NoAudio, Switch::Live,
                      Switch::VolNorm})
        chain << m_switchBoxes.at(id);
    chain << dxButton20 << dxButton19 << dxButton14 << dxButton4 << dxButton12 << dxButton13
          << dxButton15 << dxButton5;
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back; in another order, a later call could pull apart a link already made.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The list starts out lying over the switches, so they start out of the keyboard's reach. Only
    // the focus policy changes, so each keeps its place in the chain for when it is uncovered.
    coverSwitches(true);
}

void TForm1::coverSwitches(bool covered) {
    // Under the unfolded task list the switches and the settings buttons are out of sight: the
    // keyboard skips them until "Options avancees" uncovers them.
    for (const auto& [id, box] : m_switchBoxes)
        box->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
    // The casts give the braced list a single element type; a QLineEdit pointer and a QPushButton
    // pointer have no common type the compiler could deduce.
    for (QWidget* w : {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(dxButton20),
                       static_cast<QWidget*>(dxButton19)})
        w->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
}

// The strip is a plain frame holding ten labels side by side, each named by its index from
// StatusBar1Panel0 to StatusBar1Panel9 and kept in m_statusPanels under the same index.
void TForm1::buildStatusBar() {
    auto* strip = named(new QFrame(this), "StatusBar1");
    strip->setGeometry(0, 537, 810, 20);
    int x = 0;
    // Wide enough for their texts at this font; the last one takes the rest of the strip.
    const int widths[10] = {50, 128, 84, 124, 4, 50, 136, 52, 60, 0};
    for (int i = 0; i < 10; ++i) {
        auto* panel = new QLabel(strip);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(i == 0 || i == 5 ? QFrame::Raised : QFrame::Sunken);
        // x is the sum of the widths so far: panel 1 starts at 50, panel 2 at 178. The first nine
        // add up to 688, which leaves 122 for the last, whose own entry of 0 is not used. When
        // widening a panel, keep that sum below 810.
        panel->setGeometry(x, 0, i == 9 ? 810 - x : widths[i], 20);
        x += widths[i];
        m_statusPanels[i] = panel;
    }
}

} // namespace vireo
