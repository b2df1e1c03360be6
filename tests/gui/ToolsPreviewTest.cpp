// Step 5's tools and the preview through the windows: the sync correction's script, playing an
// encoded file upright, the DVD subtitle set of the stream chooser, and a preview that encodes
// ten seconds through the normal run, gives the list back and plays the result. The player is a
// stand-in that writes down its arguments.

#include "app/ApplyLanguage.h"
#include "tests/gui/GuiFixture.h"

#include <QFileDialog>
#include <QTimer>

using namespace vireo;
using namespace vireo::test;

namespace {

class ToolsPreview : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        m_played = out("played.txt");
        QFile player(m_workDir + "mplayer.exe");
        ASSERT_TRUE(player.open(QIODevice::WriteOnly | QIODevice::Truncate));
        player.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\n"
                                    "mv '%1.part' '%1'\n")
                         .arg(m_played)
                         .toUtf8());
        player.close();
        player.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The player's arguments, one a line, once it has been started; empty if it never was.
    QStringList played(int waitMs = 10000) const {
        if (!waitFor([&] { return QFile::exists(m_played); }, waitMs))
            return {};
        QFile f(m_played);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    TForm5* chooser() const { return m_windows->form5.get(); }

    QString m_played;
};

TEST_F(ToolsPreview, SyncCorrectionWritesTheScriptAndSaysSoInTheUsersLanguage) {
    const QString encoded = local("one.avi");
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(encoded);
    ASSERT_FALSE(before.isEmpty());
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "fr");
    main()->correctSync(encoded);
    EXPECT_EQ(m_messages, QStringList{QString::fromUtf8("Vireo: Op\u00e9ration r\u00e9ussie !")});
    changeInterfaceLanguage(*m_windows, *m_store, m_workDir, "en");
    m_messages.clear();
    main()->correctSync(encoded);
    EXPECT_EQ(m_messages, QStringList{"Vireo: Operation successfully done !"});
    QFile script(m_workDir + "Script.vcf");
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = script.readAll().split('\n');
    ASSERT_EQ(lines.size(), 18); // 17 lines, each ended by CR LF
    EXPECT_EQ(lines[0], "VirtualDub.Open(\"" + encoded.toUtf8() + "\",\"\",0);\r");
    EXPECT_EQ(lines[15], "VirtualDub.SaveAVI(\"" + out("one_resynched.avi").toUtf8() + "\");\r");
    // Nothing runs the script: the file is left as it was, and no copy appears.
    EXPECT_TRUE(bytes(encoded) == before);
    EXPECT_FALSE(QFile::exists(out("one_resynched.avi")));
}

// The title of the file dialog a button opens; the dialog is cancelled.
QString fileDialogTitle(QPushButton* button) {
    QString title;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    look.start();
    button->click();
    return title;
}

TEST_F(ToolsPreview, TheSyncCorrectionsDialogSaysWhatItIsFor) {
    const std::pair<const char*, QStringList> cases[] = {
        {"en", {"Fix the sound/video sync", "Choose an encoded file to play"}},
        {"fr",
         {QString::fromUtf8("Corriger la synchro Son/Vid\u00e9o"),
          QString::fromUtf8("Choisir un fichier encod\u00e9 \u00e0 lire")}},
    };
    for (const auto& [code, titles] : cases) {
        SCOPED_TRACE(code);
        changeInterfaceLanguage(*m_windows, *m_store, m_workDir, code);
        EXPECT_EQ(fileDialogTitle(control<QPushButton>("dxButton12")), titles[0]);
        EXPECT_EQ(fileDialogTitle(control<QPushButton>("dxButton13")), titles[1]);
    }
    EXPECT_TRUE(m_messages.isEmpty()); // cancelled: nothing written, nothing said
    EXPECT_FALSE(QFile::exists(m_workDir + "Script.vcf"));
}

TEST_F(ToolsPreview, PlayingAnEncodedFileTurnsItBackUpright) {
    chooseDevice("PDA");
    const struct {
        const char* orientation;
        QStringList args;
    } cases[] = {
        {"Gauche", {"-vf", "rotate=2", out("a b.avi")}},
        {"Droite", {"-vf", "rotate=1", out("a b.avi")}},
        {"Normal", {out("a b.avi")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        QFile::remove(m_played);
        main()->settings().setOrientation(c.orientation);
        main()->playEncodedFile(out("a b.avi"));
        EXPECT_EQ(played(), c.args);
    }
}

TEST_F(ToolsPreview, TheDvdSubtitleSetBurnsTheChosenStream) {
    NextTask& task = main()->nextTask();
    task.modeDVD = true;
    task.sourceField = "/dvd/VIDEO_TS/VTS_01_1.VOB";
    task.subtitleChoices = {"Track 1 German", "Track 2 French", "Track 3 English"};
    control<QPushButton>("dxButton21")->click();
    ASSERT_TRUE(chooser()->isVisible());
    EXPECT_FALSE(main()->isEnabled());
    EXPECT_TRUE(chooser()->subtitleList()->isVisible());
    EXPECT_FALSE(chooser()->audioList()->isVisible());
    EXPECT_EQ(chooser()->subtitleList()->count(), 3);
    auto* apply = chooser()->findChild<QPushButton*>("dxButton2");
    EXPECT_FALSE(apply->isEnabled()) << "nothing chosen yet";
    chooser()->subtitleList()->setCurrentRow(2);
    ASSERT_TRUE(waitFor([&] { return apply->isEnabled(); }, 5000));
    apply->click();
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(task.sub, " -ifo \"/dvd/VIDEO_TS/VTS_01_0.ifo\" -sid 2");

    // A title without subtitle streams: no chooser, no subtitles.
    task.subtitleChoices.clear();
    control<QPushButton>("dxButton21")->click();
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(task.sub, QString());
}

TEST_F(ToolsPreview, APreviewEncodesTenSecondsRestoresTheListAndPlaysUpright) {
    chooseDevice("PDA");
    main()->settings().setOrientation("Gauche");
    // One task queued, then the next source chosen.
    chooseSource({local("one.avi")});
    control<QPushButton>("dxButton3")->click();
    ASSERT_EQ(main()->taskList().size(), 1);
    chooseSource({local("two.avi")});
    const QString output = main()->nextTask().outputField;
    ASSERT_FALSE(output.isEmpty());
    const QList<TaskRecord> records = main()->taskList().records();
    const QStringList display = main()->taskList().displayLines();
    auto* listBox = control<QListWidget>("ListBox4");
    ASSERT_EQ(listBox->count(), 1);
    const QString shown = listBox->item(0)->text();
    // The shutdown option was ticked: a preview never switches off.
    auto* shutdown = progress()->findChild<QCheckBox*>("dxCheckbox3");
    shutdown->setChecked(true);

    main()->previewDraw.random = [](int) { return 0; }; // 15 s: from 1 s
    control<QPushButton>("dxButton16")->click();
    ASSERT_TRUE(main()->previewing());
    EXPECT_TRUE(progress()->isVisible());
    EXPECT_FALSE(shutdown->isEnabled());
    EXPECT_FALSE(main()->isEnabled());
    // The list shown meanwhile is the user's.
    ASSERT_EQ(listBox->count(), 1);
    EXPECT_EQ(listBox->item(0)->text(), shown);

    ASSERT_TRUE(waitFor([&] { return !main()->previewing(); }, 180000)) << "preview never ended";
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
    EXPECT_EQ(main()->findChild<PowerOffCountdown*>("PowerOffCountdown"), nullptr);
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_FALSE(end()->isVisible());
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_TRUE(shutdown->isEnabled());

    // Ten seconds under the output's own name.
    ASSERT_TRUE(QFile::exists(output));
    const auto video = streamOf(probeStreams(output), "video");
    ASSERT_TRUE(video.has_value());
    EXPECT_NEAR(video->packets, 250, 3);
    // The picture was turned for the device's orientation, and is played turned back.
    EXPECT_LT(video->width, video->height);
    EXPECT_EQ(played(), (QStringList{"-vf", "rotate=2", output}));

    // The list, the shown list and the next task are as before.
    EXPECT_EQ(main()->taskList().displayLines(), display);
    ASSERT_EQ(main()->taskList().size(), records.size());
    EXPECT_EQ(main()->taskList().records().first().toLine(), records.first().toLine());
    ASSERT_EQ(listBox->count(), 1);
    EXPECT_EQ(listBox->item(0)->text(), shown);
    EXPECT_EQ(main()->nextTask().outputField, output);
    EXPECT_FALSE(QFile::exists(m_workDir + "pocketTaches.txt"));
}

// The stop button ends a preview the same way: the list comes back, also the interrupted run's
// list file that was in the working directory before.
TEST_F(ToolsPreview, AStoppedPreviewGivesTheListBackToo) {
    chooseDevice("PDA");
    chooseSource({local("one.avi")});
    control<QPushButton>("dxButton3")->click();
    const QStringList display = main()->taskList().displayLines();
    const QString listFile = m_workDir + "pocketTaches.txt";
    QFile left(listFile);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("left,over\r\n");
    left.close();
    chooseSource({local("long.avi")});
    control<QPushButton>("dxButton16")->click();
    ASSERT_TRUE(main()->previewing());
    // Ten seconds encode in about one: the stop comes while the run starts, not at a share
    // that the run may pass between two looks.
    ASSERT_TRUE(main()->run()->isRunning());
    progress()->findChild<QPushButton*>("Button1")->click();
    ASSERT_TRUE(waitFor([&] { return !main()->previewing(); }, 60000));
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->taskList().displayLines(), display);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), "left,over\r\n");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('\n').toStdString();
}

// A finished encode under the output's name is not replaced by ten seconds unasked.
TEST_F(ToolsPreview, APreviewAsksBeforeReplacingAnExistingOutput) {
    chooseDevice("PDA");
    chooseSource({local("two.avi")});
    const QString output = main()->nextTask().outputField;
    QFile done(output);
    ASSERT_TRUE(done.open(QIODevice::WriteOnly));
    done.write("a finished encode");
    done.close();
    m_answer = false;
    control<QPushButton>("dxButton16")->click();
    EXPECT_FALSE(main()->previewing());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(QDir::toNativeSeparators(output)));
    EXPECT_TRUE(main()->isEnabled());
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), "a finished encode");
}

TEST_F(ToolsPreview, APreviewWithoutASourceSaysSo) {
    control<QPushButton>("dxButton16")->click();
    EXPECT_FALSE(main()->previewing());
    EXPECT_EQ(m_messages, QStringList{"Vireo: " + main()->texts().Lang_EmptyField});
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(main()->run(), nullptr);
}

} // namespace
