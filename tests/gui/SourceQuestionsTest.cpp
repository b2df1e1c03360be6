// What the analysis asks while it runs off the interface thread, files dropped or given on the
// command line, and settings files through the window.

#include "tests/gui/GuiFixture.h"

using namespace vireo;
using namespace vireo::test;

using SourceQuestionsWindow = GuiFixture;

TEST_F(SourceQuestionsWindow, AnExistingOutputIsWarnedAbout) {
    chooseDevice("PDA");
    QFile existing(out("one_PocketPC.avi"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    chooseSource({local("one.avi")});
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith("Attention !: ")) << m_messages[0].toStdString();
    EXPECT_EQ(control<QLineEdit>("Edit5")->text(), out("one_PocketPC.avi"));
}

TEST_F(SourceQuestionsWindow, ASubtitleFileBesideTheSourceIsOffered) {
    chooseDevice("PDA");
    QFile subtitles(out("one.srt"));
    ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
    subtitles.write("1\n00:00:00,000 --> 00:00:01,000\nHello\n");
    subtitles.close();
    chooseSource({local("one.avi")});
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_EQ(m_messages[0], "Subtitles detected: " + main()->texts().Lang_SubtitleDetected);
    EXPECT_TRUE(main()->nextTask().sub.contains(out("one.srt")));
    EXPECT_TRUE(control("dxButton21")->toolTip().contains("one.srt"));
}

TEST_F(SourceQuestionsWindow, DroppedFilesAreTakenAsChosenSources) {
    chooseDevice("PDA");
    EXPECT_TRUE(main()->takeDroppedFiles(
        {QUrl::fromLocalFile(local("one.avi")), QUrl::fromLocalFile(local("two.avi"))}));
    ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    EXPECT_EQ(control<QLineEdit>("Edit4")->text(), out("one.avi") + " ; " + out("two.avi"));
    EXPECT_EQ(control<QLineEdit>("Edit5")->text(),
              out("one_PocketPC.avi") + " ; " + out("two_PocketPC.avi"));
}

TEST_F(SourceQuestionsWindow, TheCommandLineTakesAListASettingsFileOrASource) {
    TaskValues v;
    ASSERT_TRUE(
        writeListFile(out("tasks.vireo"), {makePlainRecord(out("a.avi"), out("b.avi"), v)}));
    closeWindows();
    m_argument = out("tasks.vireo");
    openWindows();
    EXPECT_EQ(main()->taskList().size(), 1);

    chooseDevice("PDA");
    control<QCheckBox>("dxCheckbox8")->click(); // deinterlace on
    ASSERT_TRUE(main()->saveSettingsFile(out("preset")));
    ASSERT_TRUE(QFile::exists(out("preset.vrx")));
    closeWindows();
    m_argument = out("preset.vrx");
    openWindows();
    EXPECT_TRUE(control<QCheckBox>("dxCheckbox8")->isChecked());

    closeWindows();
    m_argument = local("one.avi");
    openWindows();
    ASSERT_TRUE(waitFor([&] { return !control<QLineEdit>("Edit5")->text().isEmpty(); }));
    EXPECT_TRUE(control<QLineEdit>("Edit5")->text().startsWith(out("one_")));
}
