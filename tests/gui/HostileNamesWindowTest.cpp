// Hostile file names through the windows: chosen as sources, added to the list and encoded with
// "Tout compresser". The encoded files are right and no name runs a command (a "CANARY" file
// would appear); names a task record cannot hold are refused when they are added.

#include "app/StreamChooser.h"
#include "tests/gui/GuiFixture.h"
#include "tests/helpers/HostileNames.h"
#include "tests/media/DvdFixture.h"

#include <QDirIterator>

using namespace vireo;
using namespace vireo::test;

namespace {

class HostileNamesWindow : public GuiFixture {
  protected:
    static void SetUpTestSuite() {
        GuiFixture::SetUpTestSuite();
        makeClip("tiny.avi", 1, "64x48");
    }

    QStringList canaries() const {
        QStringList found;
        for (const QString& root : {m_home.path(), QDir::currentPath()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                if (it.next(), it.fileName() == u"CANARY")
                    found << it.filePath();
        }
        return found;
    }
};

} // namespace

TEST_F(HostileNamesWindow, AddedAndEncodedWithoutRunningAnything) {
    chooseDevice("PDA");
    QStringList sources;
    for (const QString& stem : kHostileStems) {
        sources << out(stem + ".avi");
        ASSERT_TRUE(QFile::copy(clip("tiny.avi"), sources.last())) << stem.toStdString();
    }
    chooseSource(sources);
    control<QPushButton>("dxButton3")->click();
    ASSERT_EQ(control<QListWidget>("ListBox4")->count(), kHostileStems.size())
        << m_messages.join('\n').toStdString();
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->run()->isRunning(); }, 300000));
    for (const QString& stem : kHostileStems) {
        const QString output = out(stem + "_PocketPC.avi");
        SCOPED_TRACE(output.toStdString());
        const auto video = streamOf(probeStreams(output), "video");
        ASSERT_TRUE(video);
        EXPECT_GE(video->packets, 24);
    }
    EXPECT_EQ(canaries(), QStringList());
}

TEST_F(HostileNamesWindow, SubtitlesBesideTheSourceAndChosenOutputNamesRunNothing) {
    // One source at a time, as a user adds them: the subtitle file beside it is offered and
    // taken, and every other task gets an output name of its own choosing.
    chooseDevice("PDA");
    const QStringList stems = kOutputStems.mid(0, 10);
    QStringList outputs;
    for (qsizetype i = 0; i < stems.size(); ++i) {
        const QString source = out("sub " + stems[i] + ".avi");
        ASSERT_TRUE(QFile::copy(clip("tiny.avi"), source));
        QFile cue(out("sub " + stems[i] + ".srt"));
        ASSERT_TRUE(cue.open(QIODevice::WriteOnly));
        cue.write("1\n00:00:00,000 --> 00:00:01,000\nHELLO\n\n");
        cue.close();
        chooseSource({source});
        EXPECT_TRUE(main()->nextTask().sub.contains(".srt")) << stems[i].toStdString();
        if (i % 2 == 1)
            main()->chooseOutput(out("chosen " + stems[i] + ".avi"));
        outputs << main()->nextTask().outputField;
        control<QPushButton>("dxButton3")->click();
    }
    ASSERT_EQ(control<QListWidget>("ListBox4")->count(), stems.size())
        << m_messages.join('\n').toStdString();
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->run()->isRunning(); }, 300000));
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        SCOPED_TRACE(outputs[i].toStdString());
        if (i % 2 == 1) {
            EXPECT_TRUE(outputs[i].contains("chosen "));
        }
        const auto video = streamOf(probeStreams(outputs[i]), "video");
        ASSERT_TRUE(video);
        EXPECT_GE(video->packets, 24);
    }
    EXPECT_EQ(canaries(), QStringList());
}

TEST_F(HostileNamesWindow, DvdFoldersWithHostileNamesRunNothing) {
    // A title's VOB chosen in the source dialog: the title analysis, the task record and the
    // script all carry the folder's name.
    ASSERT_TRUE(dvdFixture().failure.isEmpty()) << dvdFixture().failure.toStdString();
    chooseDevice("PDA");
    QStringList titles;
    for (const QString& name : {QString("dvd \"q\" $(touch CANARY) `touch CANARY`"),
                                QString("-vf dvd; semi, comma"), QString("DVD élève \\ 'q'")}) {
        SCOPED_TRACE(name.toStdString());
        const QString title = out(name) + "/VIDEO_TS";
        ASSERT_TRUE(copyTitleSet(title, [](const QString& file) { return file; }));
        chooseSource({title + "/VTS_01_1.VOB"});
        ASSERT_TRUE(main()->nextTask().modeDVD) << m_messages.join('\n').toStdString();
        // The title's two sound tracks: the stream chooser asks which one, the first is taken.
        TForm5* streams = m_windows->form5.get();
        ASSERT_TRUE(streams->isVisible());
        streams->findChild<QListWidget*>("ListBox1")->setCurrentRow(0);
        streams->findChild<QPushButton*>("dxButton1")->click();
        ASSERT_TRUE(main()->isEnabled());
        control<QPushButton>("dxButton3")->click();
        titles << title;
    }
    ASSERT_EQ(control<QListWidget>("ListBox4")->count(), titles.size())
        << m_messages.join('\n').toStdString();
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->run()->isRunning(); }, 300000));
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        const auto video = streamOf(probeStreams(title + "/VTS_01_1_PocketPC.avi"), "video");
        ASSERT_TRUE(video);
        EXPECT_GE(video->packets, 70); // the title's 3 s
    }
    EXPECT_EQ(canaries(), QStringList());
}

TEST_F(HostileNamesWindow, NamesARecordCannotHoldAreRefusedWhenAdded) {
    chooseDevice("PDA");
    for (const QString& stem : kUnstorableStems) {
        SCOPED_TRACE(stem.toStdString());
        m_messages.clear();
        const QString source = out(stem + ".avi");
        ASSERT_TRUE(QFile::copy(clip("tiny.avi"), source));
        chooseSource({source});
        control<QPushButton>("dxButton3")->click();
        EXPECT_EQ(control<QListWidget>("ListBox4")->count(), 0);
        EXPECT_TRUE(m_messages.join('\n').contains("cannot be kept in a task"))
            << m_messages.join('\n').toStdString();
    }
    EXPECT_FALSE(QFile::exists(m_workDir + "temp.sh"));
}
