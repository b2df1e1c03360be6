// The switches and sliders of the main window with their locks, the device presets on the
// controls, and the two sliding panels.

#include "app/PanelAnimations.h"
#include "tests/gui/GuiFixture.h"

#include <QKeyEvent>
#include <QToolButton>

using namespace vireo;
using namespace vireo::test;

using OptionsPanel = GuiFixture;

// Switching two-pass off does not merely unlock the other box, it also clears the tick that
// two-pass had set.
TEST_F(OptionsPanel, TwoPassForcesVhqAndReleasesItOff) {
    auto* twoPass = control<QCheckBox>("dxCheckbox1");
    auto* vhq = control<QCheckBox>("dxCheckbox9");
    twoPass->click();
    EXPECT_TRUE(vhq->isChecked());
    EXPECT_FALSE(vhq->isEnabled());
    twoPass->click();
    EXPECT_FALSE(vhq->isChecked());
    EXPECT_TRUE(vhq->isEnabled());
}

// The same click locks and releases, so the second half shows that the controls come back and do
// not stay disabled.
TEST_F(OptionsPanel, NoAudioLocksAudioCopyAndTheAudioControls) {
    control<QCheckBox>("dxCheckbox3")->click();
    for (const char* name :
         {"dxCheckbox6", "ScrollBar2", "ScrollBar5", "sCheckbox2", "sCheckbox3", "Label33"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    control<QCheckBox>("dxCheckbox3")->click();
    for (const char* name : {"dxCheckbox6", "ScrollBar2", "ScrollBar5", "sCheckbox2", "sCheckbox3"})
        EXPECT_TRUE(control(name)->isEnabled()) << name;
}

TEST_F(OptionsPanel, VideoCopyLocksThePictureControls) {
    control<QCheckBox>("sCheckbox1")->click();
    for (const char* name : {"ScrollBar1", "ScrollBar4", "ScrollBar6", "ScrollBar7", "dxButton6",
                             "dxButton18", "dxCheckbox1", "dxCheckbox9", "dxCheckbox10"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
}

// One click must set four things together: the override box ticked, that box locked, the rate
// field shown, and 23.976, the NTSC film rate of 24000/1001, in both the field and the settings.
TEST_F(OptionsPanel, IvtcForcesTheFilmRate) {
    control<QCheckBox>("dxCheckbox7")->click();
    auto* field = control<QLineEdit>("Edit3");
    EXPECT_TRUE(control<QCheckBox>("dxCheckbox2")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("dxCheckbox2")->isEnabled());
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), "23.976");
    EXPECT_EQ(main()->settings().framerate(), "23.976");
}

TEST_F(OptionsPanel, TheFramerateFieldTakesDigitsAndOneComma) {
    control<QCheckBox>("dxCheckbox2")->click();
    auto* field = control<QLineEdit>("Edit3");
    ASSERT_TRUE(field->isVisible());
    // The field is emptied first so that only the typed characters decide the result.
    field->selectAll();
    field->del();
    // Characters go in as key events, one by one, because setText() would bypass any filtering of
    // keys. Of "25,5x," the x and the second comma are dropped, leaving "25,5"; the settings hold
    // the same rate with a point, "25.5".
    for (QChar c : QStringLiteral("25,5x,")) {
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &typed);
    }
    EXPECT_EQ(field->text(), "25,5");
    EXPECT_EQ(main()->settings().framerate(), "25.5");
}

TEST_F(OptionsPanel, TheIriverLocksItsSwitchesAndSliders) {
    chooseDevice("iRiver H340");
    EXPECT_FALSE(control("ScrollBar2")->isEnabled());
    EXPECT_FALSE(control("Label33")->isEnabled()); // the advanced audio link
    // Unlike with the film rate, the field's own state is checked here as well: the device fixes
    // the rate at 10.000, and neither the box nor the field may be changed.
    auto* override = control<QCheckBox>("dxCheckbox2");
    EXPECT_TRUE(override->isChecked());
    EXPECT_FALSE(override->isEnabled());
    EXPECT_FALSE(control("Edit3")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("Edit3")->text(), "10.000");
    EXPECT_EQ(control<QAbstractSlider>("ScrollBar1")->maximum(), 20);
    EXPECT_EQ(control<QAbstractSlider>("ScrollBar2")->value(), 7);
    EXPECT_TRUE(control<QLabel>("Label9")->text().endsWith("iRiver H340"));
    // A device that cannot turn offers no orientation, neither its label nor a picture.
    for (const char* name : {"Label28", "futureImage2", "futureImage3", "futureImage4"})
        EXPECT_FALSE(control(name)->isVisible()) << name;
}

TEST_F(OptionsPanel, SlidersShowTheirFiguresAndTheStatusBarFollows) {
    chooseDevice("PDA");
    // The sign and the figure are two separate labels, so position 30 reads as "-" and "6".
    control<QAbstractSlider>("ScrollBar6")->setValue(30);
    EXPECT_EQ(control<QLabel>("Label20")->text(), "-");
    EXPECT_EQ(control<QLabel>("Label21")->text(), "6");
    control<QAbstractSlider>("ScrollBar1")->setValue(12);
    EXPECT_EQ(control<QLabel>("StatusBar1Panel2")->text(), "Bitrate : 248");
    // One slider position stands for a pair of values: position 4 shows 44100 in one label and
    // Stereo in the other.
    control<QAbstractSlider>("ScrollBar2")->setValue(4);
    EXPECT_EQ(control<QLabel>("StaticText1")->text(), "44100");
    EXPECT_EQ(control<QLabel>("StaticText3")->text(), "Stereo");
    control<QAbstractSlider>("ScrollBar5")->setValue(120);
    EXPECT_EQ(control("Label19")->x(), 0);
}

// A device that can turn has to be chosen first, since others hide these pictures. The click must
// reach both the settings and the store, with the same word.
TEST_F(OptionsPanel, TheOrientationPictureTurnsARotatingDevice) {
    chooseDevice("PDA");
    EXPECT_TRUE(control("Label28")->isVisible());
    control<QToolButton>("futureImage3")->click();
    EXPECT_EQ(main()->settings().orientation(), "Droite");
    EXPECT_TRUE(control("futureImage4")->isVisible());
    EXPECT_EQ(m_store->readString("Software\\Razarora\\Vireo", "Orientation"), "Droite");
}

TEST(PanelAnimation, TheTaskListFoldsAndUnfoldsInItsSteps) {
    TaskPanelAnimation list;
    list.toggle(); // 316 high: folds
    // Only calls to step() that return true are counted; the final call, which reports the end, is
    // not. Twelve steps of 24 take 316 to 28, and the height must still finish at exactly 0.
    int ticks = 0;
    while (list.step())
        ++ticks;
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.height, 0);
    EXPECT_EQ(ticks, 12 + 4); // 316 down to 28 by 24, then the top from 88 up past 0
    // Toggling again after the motion has ended runs it backwards. Top and height must land
    // exactly on 88 and 316, or repeated folding would make the list drift.
    list.toggle();
    while (list.step())
        ++ticks;
    EXPECT_EQ(list.top, 88);
    EXPECT_EQ(list.height, 316);
}

TEST(PanelAnimation, TheAudioPanelSlidesBy36) {
    AudioPanelAnimation panel;
    panel.open();
    int ticks = 0;
    while (panel.step())
        ++ticks;
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(ticks, 9); // -346 + 9 x 36 = -22
    // Closing must end exactly at the closed position, so that the next opening starts from the
    // same place.
    panel.close();
    while (panel.step())
        ;
    EXPECT_EQ(panel.left, AudioPanelAnimation::kClosedLeft);
}
