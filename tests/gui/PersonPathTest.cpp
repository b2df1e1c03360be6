// What a person does with the mouse, on real clips through the real run.

#include "tests/gui/GuiFixture.h"

#include <QProgressBar>
#include <QRegularExpression>

using namespace vireo;
using namespace vireo::test;

using PersonPath = GuiFixture;

// Follows two clips from choice to report: each is chosen and added, the list is encoded in one
// run, and the windows hand over from main to progress to end.
TEST_F(PersonPath, TwoClipsAddedThenEncodedAllEndInTheReport) {
    // A minute each: a fast machine encodes the fixture's 15-second clips between two looks of
    // the progress window, and the bar is part of what a person watches here.
    makeClip("first.avi", 60, "640x480");
    makeClip("second.avi", 60, "640x480");
    chooseDevice("PDA");
    chooseSource({local("first.avi")});
    const QString firstOutput = out("first_PocketPC.avi");
    EXPECT_EQ(control<QLineEdit>("Edit4")->text(), out("first.avi"));
    // The output name is proposed from the source name and the device: "first.avi" with the PDA
    // gives "first_PocketPC.avi".
    EXPECT_EQ(control<QLineEdit>("Edit5")->text(), firstOutput);
    EXPECT_TRUE(control<QLabel>("Label8")->text().endsWith("Mo"))
        << control<QLabel>("Label8")->text().toStdString();
    EXPECT_TRUE(control<QPushButton>("dxButton17")->isEnabled()); // probed: information offered
    control<QPushButton>("dxButton3")->click();
    chooseSource({local("second.avi")});
    control<QPushButton>("dxButton3")->click();
    auto* view = control<QListWidget>("ListBox4");
    ASSERT_EQ(view->count(), 2);
    // The list shows bare file names, without the folders that the two fields contain.
    EXPECT_EQ(view->item(0)->text(), "first.avi  ---->  first_PocketPC.avi");
    EXPECT_TRUE(control<QLineEdit>("Edit4")->text().isEmpty()); // an add empties the choice

    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(progress()->isVisible());
    EXPECT_FALSE(main()->isEnabled());
    // The polling lambda also takes samples. Each look records the bar and any new title before it
    // asks whether the end window is up. The highest value is kept because the bar read after the
    // run need not show how far it got.
    int highest = 0;
    QStringList titles;
    ASSERT_TRUE(waitFor(
        [&] {
            highest = std::max(highest, progress()->bar()->value());
            if (!titles.contains(progress()->windowTitle()))
                titles << progress()->windowTitle();
            return end()->isVisible();
        },
        120000));
    EXPECT_GT(highest, 0);
    // The state shows in the title, the task bar's entry; a short task may end between two
    // looks, so either task's title will do.
    EXPECT_TRUE(titles.filter(QRegularExpression(
                                  "% - Encoding in progress - (first|second)_PocketPC\\.avi$"))
                    .size() > 0)
        << titles.join(" | ").toStdString();
    EXPECT_FALSE(progress()->isVisible());
    // The blank after the digit matters: a message starting with "20" would not pass for two
    // clips.
    EXPECT_TRUE(end()->messageText().startsWith("2 ")) << end()->messageText().toStdString();
    EXPECT_FALSE(end()->isExpanded());
    end()->reportClicked();
    EXPECT_TRUE(end()->isExpanded());
    EXPECT_TRUE(end()->reportLines().join('\n').contains("Template selected : PDA"));
    EXPECT_TRUE(QFile::exists(firstOutput));
    EXPECT_TRUE(QFile::exists(out("second_PocketPC.avi")));
    // A finished run empties the task list, so the same clips are not waiting to be encoded again.
    EXPECT_EQ(view->count(), 0);
    end()->close();
    EXPECT_TRUE(main()->isEnabled());
}

TEST_F(PersonPath, DirectEncodingEncodesTheChoiceAloneAndLeavesTheListEmpty) {
    chooseDevice("PDA");
    chooseSource({local("one.avi")});
    control<QPushButton>("dxButton1")->click();
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 120000));
    EXPECT_TRUE(end()->messageText().startsWith("1 "));
    EXPECT_TRUE(QFile::exists(out("one_PocketPC.avi")));
    EXPECT_EQ(main()->taskList().size(), 0);
    // The path is put together by plain concatenation, so m_workDir must end in a slash. Together
    // with the empty list this shows that a direct encoding leaves no saved task behind.
    EXPECT_FALSE(QFile::exists(m_workDir + "pocketTaches.txt"));
}

// With no source chosen, the click must give exactly one message and open no progress window.
TEST_F(PersonPath, DirectEncodingWithoutASourceSaysSoAndStartsNothing) {
    control<QPushButton>("dxButton1")->click();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], "Vireo: " + main()->texts().Lang_EmptyField);
    EXPECT_FALSE(progress()->isVisible());
}

TEST_F(PersonPath, ASourceTheProbeCannotReadIsRefusedAndTheWindowStaysUsable) {
    // The name ends in .avi but the content is plain text, so the refusal has to come from reading
    // the file and not from its extension. It is closed before the choice so that the bytes are on
    // disk.
    QFile text(out("notes.avi"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no video at all\n");
    text.close();
    chooseSource({out("notes.avi")});
    // An ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_TRUE(m_messages.last().startsWith(
        "Vireo: Sorry, can't open this file : file format not recognized."))
        << m_messages.last().toStdString();
    EXPECT_TRUE(control<QLineEdit>("Edit4")->text().isEmpty());
    EXPECT_TRUE(main()->isEnabled());
    // The refused source left the field empty, so pressing the add button now must not create a
    // task.
    control<QPushButton>("dxButton3")->click();
    EXPECT_EQ(main()->taskList().size(), 0);
}

TEST_F(PersonPath, ASourceWithTwoAudioStreamsOffersTheChooser) {
    const QString source = out("dual.avi");
    // The maps show the inputs: 0:v and 1:a come from testSource(), and the sine appended here is
    // input 2. The clip therefore has one picture stream and two MP3 streams to choose from.
    ASSERT_TRUE(ffmpeg(testSource("320x240", 2, 440) +
                       QStringList{"-f", "lavfi", "-i", "sine=frequency=880:duration=2", "-map",
                                   "0:v", "-map", "1:a", "-map", "2:a", "-c:v", "mpeg4", "-c:a",
                                   "libmp3lame", source}));
    chooseDevice("PDA");
    chooseSource({source});
    auto* chooser = m_windows->form5.get();
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_FALSE(main()->isEnabled());
    ASSERT_EQ(chooser->audioList()->count(), 2);
    EXPECT_EQ(chooser->audioList()->item(1)->text(), "Stream 2 - MP3, mono");
    // Rows count from 0 and streams from 1: row 1 reads "Stream 2" and must arrive in the next
    // task as nb_audio 2.
    chooser->audioList()->setCurrentRow(1);
    chooser->apply();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->nextTask().nb_audio, 2);
}

TEST_F(PersonPath, AnAddRefusedForSpaceAddsNothing) {
    chooseDevice("PDA");
    chooseSource({local("one.avi")});
    // The free space query is replaced only after the source has been chosen, so the zero is in
    // force when the add button is pressed. One message must name the free space, and no task may
    // be added.
    main()->freeSpaceMb = [](const QString&) { return qint64(0); };
    control<QPushButton>("dxButton3")->click();
    EXPECT_EQ(main()->taskList().size(), 0);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains("Free space : 0 Mo")) << m_messages[0].toStdString();
    // The choice stays for another try.
    EXPECT_EQ(control<QLineEdit>("Edit4")->text(), out("one.avi"));
}
