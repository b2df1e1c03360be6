// The windows with the keyboard alone: Tab walks the main window in the order of its five steps,
// Enter and Escape do in the dialogs what a user expects and nothing dangerous.

#include "app/HelpWindow.h"
#include "tests/gui/GuiFixture.h"

#include <QComboBox>
#include <QKeyEvent>

namespace vireo::test {

class Keyboard : public GuiFixture {
  protected:
    static void press(QWidget* target, int key) {
        // As the keyboard delivers it: to the focused widget, passed up while not taken.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }

    // The object names Tab visits from the source field until it comes back to it.
    QStringList tabWalk() {
        main()->activateWindow();
        QWidget* start = control("Edit4");
        start->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QStringList visited;
        for (int i = 0; i < 200; ++i) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused)
                break;
            if (i > 0 && focused == start)
                return visited;
            visited << focused->objectName();
            press(focused, Qt::Key_Tab);
        }
        ADD_FAILURE() << "Tab never came back: " << visited.join(" ").toStdString();
        return visited;
    }

    void foldTaskList() {
        control<QPushButton>("dxButton14")->click();
        ASSERT_TRUE(waitFor([&] { return control("ListBox4")->height() < 200; }, 5000));
        // Until the motion has ended.
        int height = -1;
        ASSERT_TRUE(waitFor(
            [&] {
                const int now = control("ListBox4")->height();
                QTest_wait(80);
                return std::exchange(height, now) == now;
            },
            5000));
    }
};

TEST_F(Keyboard, TabFollowsTheFiveStepsAndSkipsWhatIsCovered) {
    const QStringList first = tabWalk();
    // In order: each step's controls before the next step's.
    const QStringList landmarks = {
        "Edit4",        "Button1",    "Edit5",      "dxButton2", "ScrollBar1", "ScrollBar2",
        "Label33",      "ScrollBar4", "ScrollBar7", "dxButton6", "dxButton3",  "dxButton1",
        "futureImage1", "dxButton7",  "dxButton9",  "ListBox4",  "dxButton14", "dxButton4",
        "dxButton12",   "dxButton13", "dxButton15", "dxButton5"};
    int last = -1;
    for (const QString& name : landmarks) {
        const int at = first.indexOf(name);
        EXPECT_GT(at, last) << name.toStdString() << " in " << first.join(" ").toStdString();
        last = std::max(last, at);
    }
    QStringList once = first;
    EXPECT_EQ(once.removeDuplicates(), 0);
    // Under the unfolded list the switches are out of sight, the shut audio panel's spins too;
    // the hidden state never takes the focus.
    for (const char* hidden :
         {"dxCheckbox1", "sCheckbox3", "dxButton20", "UpDown1", "Edit1", "ListBox1", "dxButton17"})
        EXPECT_FALSE(first.contains(hidden)) << hidden;

    foldTaskList();
    const QStringList folded = tabWalk();
    const int list = folded.indexOf("ListBox4");
    for (const char* uncovered : {"sCheckbox1", "dxCheckbox1", "dxCheckbox9", "dxCheckbox10",
                                  "dxCheckbox3", "sCheckbox3", "dxButton20", "dxButton19"}) {
        EXPECT_GT(folded.indexOf(uncovered), list) << uncovered;
        EXPECT_LT(folded.indexOf(uncovered), folded.indexOf("dxButton14")) << uncovered;
    }
    EXPECT_LT(folded.indexOf("sCheckbox1"), folded.indexOf("dxCheckbox6"));
}

TEST_F(Keyboard, EscapeClosesTheDialogsAndGivesTheMainWindowBack) {
    // The end-of-encoding window: Enter closes it, Escape too; the main window is usable again.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        main()->setEnabled(false);
        end()->showReport(2, {"a line"});
        ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 5000));
        press(end()->focusWidget() ? end()->focusWidget() : end(), key);
        EXPECT_TRUE(waitFor([&] { return !end()->isVisible(); }, 5000)) << key;
        EXPECT_TRUE(main()->isEnabled()) << key;
        EXPECT_FALSE(end()->isExpanded()) << "Enter must not open the report";
    }
    // The help window.
    TForm6* help = m_windows->form6.get();
    control<QPushButton>("dxButton15")->click();
    ASSERT_TRUE(waitFor([&] { return help->isVisible(); }, 5000));
    EXPECT_FALSE(main()->isEnabled());
    press(help->focusWidget() ? help->focusWidget() : help, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !help->isVisible(); }, 5000));
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(Keyboard, EnterChoosesTheStreamButNeverStopsARun) {
    // The stream chooser: a line chosen with the arrows, Enter applies it.
    const QString source = out("dual.avi");
    ASSERT_TRUE(ffmpeg(testSource("320x240", 2, 440) +
                       QStringList{"-f", "lavfi", "-i", "sine=frequency=880:duration=2", "-map",
                                   "0:v", "-map", "1:a", "-map", "2:a", "-c:v", "mpeg4", "-c:a",
                                   "libmp3lame", source}));
    chooseSource({source});
    TForm5* chooser = m_windows->form5.get();
    ASSERT_TRUE(waitFor([&] { return chooser->isVisible(); }, 10000));
    QListWidget* streams = chooser->audioList();
    ASSERT_EQ(streams->count(), 2);
    press(streams, Qt::Key_Down);
    press(streams, Qt::Key_Down);
    ASSERT_EQ(streams->currentRow(), 1);
    press(streams, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return !chooser->isVisible(); }, 5000));
    EXPECT_EQ(main()->nextTask().nb_audio, 2);
    EXPECT_TRUE(main()->isEnabled());

    // The progress window: Enter in its priority list leaves the stop button alone.
    auto* stop = progress()->findChild<QPushButton*>("Button1");
    EXPECT_FALSE(stop->autoDefault());
    EXPECT_FALSE(stop->isDefault());
}

} // namespace vireo::test
