// The cut dialog over a real clip: the marks become Coup1 and Coup2 (or nothing, with the
// message), the pad zones step the player, an unplayable source closes the dialog, and an
// encode of the cut lasts as long as the cut.

#include "app/ApplyLanguage.h"
#include "app/CutWindow.h"
#include "app/VideoWindow.h"
#include "task/Cut.h"
#include "tests/gui/GuiFixture.h"

using namespace vireo;
using namespace vireo::test;

// Drives the cut dialog through its own widgets and checks what reaches the main window's next
// task. The fixture makes an eight second clip and collects the dialog's messages in m_messages. A
// test opens the dialog with openOn() or openDialog(), which wait until the track bar spans the
// clip, and then calls markAt() twice: the first call marks the beginning, the second the end,
// which also closes the dialog. The stored pair is a start and a length in seconds, not a start
// and an end.
class CutWindow : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        makeClip("eight.avi", 8);
        cut()->tell = [this](const QString& text) { m_messages << text; };
    }

    TForm4* cut() const { return m_windows->form4.get(); }
    QPushButton* zone(const char* name) const { return cut()->findChild<QPushButton*>(name); }

    // Opens the dialog from the main window's cut button, on the clip chosen.
    void openOn(const QString& source) {
        chooseSource({source});
        openDialog();
    }
    void openDialog() {
        QPushButton* button = control<QPushButton>("dxButton11");
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(cut()->isVisible());
        EXPECT_FALSE(main()->isEnabled());
        // The range is set some time after the dialog appears. A position set before that would be
        // held to the old maximum, so no test may move the bar until it reads 8.
        ASSERT_TRUE(waitFor([&] { return cut()->trackBar()->maximum() == 8; }, 10000));
    }

    // One button serves both marks, so the meaning of a call depends on how many came before it
    // since the dialog opened.
    void markAt(int second) {
        cut()->trackBar()->setValue(second);
        cut()->findChild<QPushButton*>("dxButton5")->click();
    }
};

// 3725 seconds is 1 x 3600 + 2 x 60 + 5, hence "1:2:5" with no padding.
TEST(CutLabel, ShowsHoursMinutesSecondsWithoutLeadingZeros) {
    const std::pair<int, const char*> cases[] = {
        {0, "0:0:0"}, {59, "0:0:59"}, {3725, "1:2:5"}, {36000, "10:0:0"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(cutTimeLabel(seconds), QString::fromLatin1(text)) << seconds;
}

TEST_F(CutWindow, MarksStoreTheCutOnlyWhenTheEndComesAfterTheBeginning) {
    chooseDevice("PDA");
    chooseSource({local("eight.avi")});
    struct Case {
        int beginning, end;
        const char *coup1, *coup2;
    };
    // The order matters, as the cases share one task: the first two are refused while nothing is
    // stored, 2 to 5 stores start 2 and length 3, and the refused 6 to 6 must leave that pair in
    // place.
    const Case cases[] = {{5, 2, " ", " "}, {0, 0, " ", " "}, {2, 5, "2", "3"}, {6, 6, "2", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beginning << " to " << c.end);
        m_messages.clear();
        openDialog(); // a failed selection keeps the cut stored before
        markAt(c.beginning);
        EXPECT_EQ(cut()->findChild<QPushButton*>("dxButton5")->text(), "Mark as end");
        markAt(c.end);
        EXPECT_FALSE(cut()->isVisible());
        EXPECT_TRUE(main()->isEnabled());
        EXPECT_EQ(main()->nextTask().Coup1, c.coup1);
        EXPECT_EQ(main()->nextTask().Coup2, c.coup2);
        if (c.end > c.beginning)
            EXPECT_TRUE(m_messages.isEmpty());
        else
            EXPECT_TRUE(m_messages.size() == 1 &&
                        m_messages[0].startsWith("The selection was not saved :"))
                << m_messages.join('|').toStdString();
    }
}

TEST_F(CutWindow, SpeaksTheInterfaceLanguage) {
    chooseDevice("PDA");
    chooseSource({local("eight.avi")});
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "fr");
    openDialog();
    EXPECT_EQ(cut()->windowTitle(), QString::fromUtf8("Découpage vidéo"));
    EXPECT_EQ(cut()->findChild<QPushButton*>("dxButton5")->text(),
              QString::fromUtf8("Marquer le début"));
    // An end before the beginning provokes the refusal, whose text must then not be the English
    // one.
    markAt(5);
    markAt(2);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_FALSE(m_messages[0].startsWith("The selection was not saved")) << m_messages[0].toStdString();
}

TEST_F(CutWindow, ThePadStepsAndPausesAndTheLabelFollows) {
    openOn(local("eight.avi"));
    auto* label = cut()->findChild<QLabel*>("Label1");
    cut()->trackBar()->setValue(0);
    zone("Image2")->click(); // one second back from the start stays at the start
    EXPECT_EQ(cut()->trackBar()->value(), 0);
    EXPECT_FALSE(cut()->videoWindow()->playback().isPlaying());
    zone("Image4")->click();
    zone("Image4")->click();
    EXPECT_EQ(cut()->trackBar()->value(), 2);
    EXPECT_EQ(label->text(), "0:0:2");
    // The bar moves at once but the player reaches the new position later, so playback resumes
    // only after it has arrived at 2.
    ASSERT_TRUE(waitFor([&] { return cut()->videoWindow()->playback().positionSeconds() == 2; }));
    zone("Image3")->click(); // paused by the steps: plays again
    EXPECT_TRUE(cut()->videoWindow()->playback().isPlaying());
    ASSERT_TRUE(waitFor([&] { return cut()->trackBar()->value() >= 4; }, 6000));
    zone("Image3")->click();
    EXPECT_FALSE(cut()->videoWindow()->playback().isPlaying());
    cut()->close();
    EXPECT_TRUE(main()->isEnabled());
    // Closing without any mark leaves the blank that stands for no cut.
    EXPECT_EQ(main()->nextTask().Coup1, " ");
}

TEST_F(CutWindow, ASourceThatCannotBePlayedClosesTheDialogWithoutAMessage) {
    const QString noise = out("noise.avi");
    QFile file(noise);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(50000, '\x5a'));
    file.close();
    main()->nextTask().sourceField = noise;
    // The cut button is bypassed here, so the main window is disabled by hand; otherwise finding
    // it enabled at the end would prove nothing.
    main()->setEnabled(false);
    // Opening succeeds even for this file; the failure shows only later, when the dialog closes
    // itself.
    ASSERT_TRUE(cut()->openDialog());
    ASSERT_TRUE(waitFor([&] { return !cut()->isVisible(); }, 10000));
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(CutWindow, TheEncodedCutLastsAsLongAsTheCut) {
    chooseDevice("PDA");
    openOn(local("eight.avi"));
    markAt(2);
    markAt(5);
    ASSERT_EQ(main()->nextTask().Coup2, "3");
    // Read before the buttons are clicked, so the check does not depend on what the next task
    // holds afterwards.
    const QString output = main()->nextTask().outputs.value(0);
    ASSERT_FALSE(output.isEmpty());
    control<QPushButton>("dxButton3")->click();
    control<QPushButton>("dxButton4")->click();
    // run() is tested for null first, so the wait also covers the time before a run exists.
    ASSERT_TRUE(waitFor([&] { return main()->run() && !main()->run()->isRunning(); }, 120000));
    const auto streams = probeStreams(output);
    ASSERT_FALSE(streams.empty()) << output.toStdString();
    // Marks at 2 and 5 give 3 seconds, and each stream is checked by itself: 2.85 to 3.15 passes.
    for (const StreamInfo& s : streams)
        EXPECT_NEAR(s.duration, 3.0, 0.15) << s.type.toStdString();
}
