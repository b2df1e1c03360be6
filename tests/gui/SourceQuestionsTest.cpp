// What the analysis asks while it runs off the interface thread, files dropped or given on the
// command line, and settings files through the window.

#include "tests/gui/GuiFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

using namespace vireo;
using namespace vireo::test;

using SourceQuestionsWindow = GuiFixture;

namespace {

// Answers the source dialog once it shows: picks `file`, or cancels when it is empty.
void answerFileDialog(const QString& file, int triesLeft = 200) {
    // The look is queued, not done at once, so callers start it before the click that opens the
    // dialog. From 200 tries left it looks up to 201 times, 10 ms or more apart, and then gives up
    // silently. The file name is captured by value because this function has returned by the time
    // the timer fires.
    QTimer::singleShot(10, [file, triesLeft] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
                if (file.isEmpty()) {
                    dialog->reject();
                } else {
                    // The name typed into the field: selectFile() leaves the field alone
                    // once it has the focus, which a fast machine gives it first.
                    dialog->setDirectory(QFileInfo(file).path());
                    // "fileNameEdit" is the object name inside Qt's own file dialog; a native
                    // desktop dialog would have no such child.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    // Only the bare name is typed, since the folder was set just before.
                    name->setText(QFileInfo(file).fileName());
                    // done() is protected in QFileDialog, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted));
                }
                // One call answers one dialog and stops looking, so another click needs another
                // call.
                return;
            }
        if (triesLeft > 0)
            answerFileDialog(file, triesLeft - 1);
    });
}

} // namespace

TEST_F(SourceQuestionsWindow, AnExistingOutputIsWarnedAbout) {
    chooseDevice("PDA");
    QFile existing(out("one_PocketPC.avi"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // An empty file is enough: the warning depends on the output's existence, and the file must be
    // there before the source is chosen.
    existing.close();
    chooseSource({local("one.avi")});
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith("Attention !: ")) << m_messages[0].toStdString();
    // The warning does not reject the choice: the output field still names the existing file.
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
    // Messages are recorded as title, colon and text, so the wording can be compared with the
    // current language's own string.
    EXPECT_EQ(m_messages[0], "Subtitles detected: " + main()->texts().Lang_SubtitleDetected);
    EXPECT_TRUE(main()->nextTask().sub.contains(out("one.srt")));
    EXPECT_TRUE(control("dxButton21")->toolTip().contains("one.srt"));
}

TEST_F(SourceQuestionsWindow, DroppedFilesAreTakenAsChosenSources) {
    chooseDevice("PDA");
    EXPECT_TRUE(main()->takeDroppedFiles(
        {QUrl::fromLocalFile(local("one.avi")), QUrl::fromLocalFile(local("two.avi"))}));
    // Taking the drop only starts the analysis; the fields are read once it has ended.
    ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    EXPECT_EQ(control<QLineEdit>("Edit4")->text(), out("one.avi") + " ; " + out("two.avi"));
    EXPECT_EQ(control<QLineEdit>("Edit5")->text(),
              out("one_PocketPC.avi") + " ; " + out("two_PocketPC.avi"));
}

TEST_F(SourceQuestionsWindow, TheCommandLineTakesAListASettingsFileOrASource) {
    TaskValues v;
    // Neither a.avi nor b.avi is created: a list loads without its files being present.
    ASSERT_TRUE(
        writeListFile(out("tasks.vireo"), {makePlainRecord(out("a.avi"), out("b.avi"), v)}));
    closeWindows();
    // openWindows() starts the windows afresh with m_argument as the command line, so the old ones
    // are closed before it is changed.
    m_argument = out("tasks.vireo");
    openWindows();
    EXPECT_EQ(main()->taskList().size(), 1);

    chooseDevice("PDA");
    control<QCheckBox>("dxCheckbox8")->click(); // deinterlace on
    ASSERT_TRUE(main()->saveSettingsFile(out("preset")));
    // The name was given without an extension; saving adds ".vrx".
    ASSERT_TRUE(QFile::exists(out("preset.vrx")));
    closeWindows();
    m_argument = out("preset.vrx");
    openWindows();
    EXPECT_TRUE(control<QCheckBox>("dxCheckbox8")->isChecked());

    closeWindows();
    m_argument = local("one.avi");
    openWindows();
    // A source is analysed in the background, so this case has to wait where the list and the
    // settings file did not.
    ASSERT_TRUE(waitFor([&] { return !control<QLineEdit>("Edit5")->text().isEmpty(); }));
    EXPECT_TRUE(control<QLineEdit>("Edit5")->text().startsWith(out("one_")));
}

TEST_F(SourceQuestionsWindow, ARefusedSourceLeavesTheCurrentSourcesSettingsAlone) {
    // A mono source on an Archos: its own sound presets and size, shown in the status bar.
    chooseDevice("Archos AV100/AV300 series");
    const QString mono = out("mono.avi");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=624x352:rate=25:duration=2", "-f",
                        "lavfi", "-i", "sine=frequency=440:sample_rate=32000:duration=2", "-ac",
                        "1", "-c:v", "mpeg4", "-c:a", "libmp3lame", mono}));
    answerFileDialog(mono);
    control<QPushButton>("Button1")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    ASSERT_EQ(main()->nextTask().sourceField, mono);
    // Takes a snapshot as plain strings, so a later change cannot alter the earlier copy. Widgets
    // and model are both read, which catches a window and a task that no longer agree.
    const auto state = [&] {
        const SettingsModel& s = main()->settings();
        QStringList seen{s.sampleRateText(), s.channelText(), s.audioBitrateText(), s.vidL(),
                         s.vidH(), s.hauteur(), control<QLabel>("Label7")->text(),
                         main()->nextTask().sourceField};
        // Panels are found by number and absent ones skipped, so the exact count need not be known
        // here.
        for (int i = 0; i < 10; ++i)
            if (auto* panel = main()->findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(i)))
                seen << panel->text();
        return seen;
    };
    const QStringList before = state();
    // Index 1 is the channel text. This shows that the mono source really set it, so the
    // comparisons below have something to lose.
    ASSERT_EQ(before[1], "Mono");

    // The source dialog cancelled: nothing changes.
    answerFileDialog(QString());
    control<QPushButton>("Button1")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    EXPECT_EQ(state(), before);

    // Random bytes chosen next are refused; what the window shows and will encode stays.
    QFile noise(out("noise.avi"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    // The product wraps at 32 bits and is written as hex text: i = 1 gives 9e3779b1, i = 2 gives
    // 3c6ef362. The content is therefore the same on each run.
    for (int i = 0; i < 4000; ++i)
        noise.write(QByteArray::number(quint32(i * 2654435761u), 16));
    noise.close();
    // Cleared so that a message found below can only come from this refusal.
    m_messages.clear();
    answerFileDialog(out("noise.avi"));
    control<QPushButton>("Button1")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    EXPECT_FALSE(m_messages.isEmpty());
    // A refused file must leave no trace, so its values may not reach the settings before it has
    // been accepted.
    EXPECT_EQ(state(), before);
}
