// The progress window's choices and the end of a run: the shutdown countdown, the bug report's
// hand-over, a second start, and a window that keeps answering while a source is probed.

#include "app/MailReport.h"
#include "tests/gui/GuiFixture.h"
#include "tests/helpers/RunProgram.h"

#include <QFileInfo>
#include <QLabel>
#include <QSemaphore>
#include <QTimer>
#include <atomic>

using namespace vireo;
using namespace vireo::test;

class RunWindows : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        PowerOffCountdown::seconds = 1;
        PowerOffCountdown::powerOff = [this] { ++m_powerOffs; };
    }
    void TearDown() override {
        PowerOffCountdown::powerOff = logindPowerOff;
        PowerOffCountdown::seconds = 30;
        GuiFixture::TearDown();
    }

    // Encodes one clip with the shutdown option ticked (or not) and waits for the run's end.
    void encodeWithShutdown(bool ticked) {
        chooseDevice("PDA");
        chooseSource({local("one.avi")});
        control<QPushButton>("dxButton3")->click();
        control<QPushButton>("dxButton4")->click();
        ASSERT_TRUE(progress()->isVisible());
        progress()->findChild<QCheckBox*>("dxCheckbox3")->setChecked(ticked);
        ASSERT_TRUE(waitFor([&] { return !main()->run()->isRunning(); }, 120000));
    }

    PowerOffCountdown* countdown() const {
        return main()->findChild<PowerOffCountdown*>("PowerOffCountdown");
    }

    int m_powerOffs = 0;
};

TEST_F(RunWindows, TheShutdownOptionCountsDownThenPowersOffOnce) {
    encodeWithShutdown(true);
    ASSERT_NE(countdown(), nullptr);
    EXPECT_FALSE(end()->isVisible());
    ASSERT_TRUE(waitFor([&] { return m_powerOffs > 0; }, 5000));
    QTest_wait(300);
    EXPECT_EQ(m_powerOffs, 1);
}

TEST_F(RunWindows, CancellingTheCountdownShowsTheReportInstead) {
    encodeWithShutdown(true);
    ASSERT_NE(countdown(), nullptr);
    countdown()->findChild<QPushButton*>("cancelPowerOff")->click();
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 5000));
    QTest_wait(1500);
    EXPECT_EQ(m_powerOffs, 0);
}

TEST_F(RunWindows, APreviewNeverPowersOff) {
    progress()->setPreview(true);
    encodeWithShutdown(true);
    EXPECT_EQ(countdown(), nullptr);
    EXPECT_TRUE(waitFor([&] { return end()->isVisible(); }, 5000));
    EXPECT_EQ(m_powerOffs, 0);
}

TEST_F(RunWindows, TheBugReportFallsBackToTheMailtoLink) {
    encodeWithShutdown(false);
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 5000));
    // A mail program that fails, and an opener that writes down what it was given.
    const QString opened = out("opened.txt");
    QFile script(out("open.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(opened).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    end()->mail().mailProgram = "false";
    end()->mail().openProgram = out("open.sh");
    m_store->writeString("Software\\Razarora\\Vireo", "SupportAddress", "help@example.org");
    end()->reportClicked(); // expands
    EXPECT_FALSE(QFile::exists(m_workDir + "Log.txt"));
    end()->reportClicked(); // sends
    ASSERT_TRUE(waitFor([&] { return QFile::exists(opened); }, 10000));
    QFile link(opened);
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(link.readAll()),
              "mailto:help@example.org?subject=Vireo Bug Report&body=Please attach the file " +
                  m_workDir + "Log.txt, thank you !");
    EXPECT_TRUE(QFile::exists(m_workDir + "Log.txt"));
}

TEST_F(RunWindows, ASecondStartEndsAtOnceWithoutAWindow) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(var, qEnvironmentVariable(var));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const ProgramResult second = runProgram(VIREO_BUILD_DIR "/app/vireo", {}, env, 30000);
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.out, "");
}

TEST_F(RunWindows, TheWindowKeepsAnsweringWhileASourceIsProbed) {
    QSemaphore gate;
    std::atomic<bool> held{false};
    main()->analysisGate = [&] {
        held = true;
        gate.acquire();
    };
    main()->chooseSources({local("one.avi")});
    ASSERT_TRUE(waitFor([&] { return held.load(); }, 5000));
    // The probe is held; timers and repaints still run on the interface thread.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    EXPECT_TRUE(waitFor([&] { return ticks >= 5; }, 2000));
    EXPECT_TRUE(main()->analysing());
    EXPECT_FALSE(main()->isEnabled());
    main()->repaint();
    gate.release();
    ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    EXPECT_TRUE(main()->isEnabled());
    EXPECT_EQ(control<QLineEdit>("Edit4")->text(), out("one.avi"));
}

TEST(Mail, TheMessageNeedsARecipientAndContent) {
    MailMessage m;
    EXPECT_EQ(mailProblem(m), mailErrorText("Target email address not specified"));
    m.recipientAddress = "a@b.c";
    EXPECT_EQ(mailProblem(m),
              mailErrorText("Tried to send an empty message (no content or attachment)"));
    m.attachment = "/w/Log.txt";
    EXPECT_EQ(mailProblem(m), std::nullopt);
    EXPECT_EQ(xdgEmailArguments(m),
              QStringList({"--utf8", "--subject", "<Unspecified Subject>", "--body",
                           "Please see the attached file.", "--attach", "/w/Log.txt", "a@b.c"}));
    EXPECT_EQ(getMAPIError(1), "User cancelled request");
    EXPECT_EQ(getMAPIError(26), "Not supported");
    EXPECT_EQ(getMAPIError(7), "Unknown Error Code: 7");
}

TEST_F(RunWindows, ClosingTheProgressWindowStopsTheRun) {
    chooseDevice("PDA");
    TaskValues v;
    v.durationSeconds = kLongerSeconds;
    ASSERT_TRUE(writeListFile(out("long.vireo"), {makePlainRecord(longerClip(), out("l.avi"), v),
                                                  makePlainRecord(longerClip(), out("m.avi"), v)}));
    main()->loadListFile(out("long.vireo"));
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return progress()->panelText(0).contains('%'); }, 60000));
    progress()->close();
    // Nobody would follow a run that went on unseen: it stops, and its tasks are kept.
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 60000));
    EXPECT_FALSE(main()->run()->isRunning());
    EXPECT_TRUE(runProcesses(m_workDir).isEmpty());
    EXPECT_TRUE(QFile::exists(m_workDir + "pocketTaches.txt"));
    EXPECT_FALSE(QFile::exists(out("m.avi")));
    // The end window counts what was encoded, not what was queued: nothing here.
    EXPECT_TRUE(end()->findChild<QLabel*>("Label1")->text().startsWith("0 "))
        << end()->findChild<QLabel*>("Label1")->text().toStdString();
}

// A task that cannot start is said, and the run ends there (the message says "Encoding
// stopped."); the task stays in the list.
TEST_F(RunWindows, ATaskThatCannotStartEndsTheRunAndFreesTheWindows) {
    chooseDevice("PDA");
    // A folder where the script must go cannot be deleted as a file.
    ASSERT_TRUE(QDir().mkpath(m_workDir + "temp.sh/held"));
    TaskValues v;
    v.durationSeconds = 15;
    ASSERT_TRUE(
        writeListFile(out("one.vireo"), {makePlainRecord(local("one.avi"), out("o.avi"), v)}));
    main()->loadListFile(out("one.vireo"));
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 60000));
    EXPECT_TRUE(m_messages.first().contains("Unable to delete temporary file"))
        << m_messages.first().toStdString();
    // Ended, not left counting with nothing running: the end window says nothing was encoded.
    ASSERT_TRUE(waitFor([&] { return !main()->run()->isRunning() && end()->isVisible(); }, 30000));
    EXPECT_TRUE(end()->findChild<QLabel*>("Label1")->text().startsWith("0 "))
        << end()->findChild<QLabel*>("Label1")->text().toStdString();
    EXPECT_EQ(readListFile(m_workDir + "pocketTaches.txt").records.size(), 1);
    EXPECT_FALSE(QFile::exists(out("o.avi")));
    QDir(m_workDir + "temp.sh").removeRecursively();
}

// A task the encoder gave up on is not counted as encoded, though the run goes on to the next;
// the end window names it and says why, as it does a task passed over.
TEST_F(RunWindows, TheEndWindowLeavesOutATaskCutShort) {
    chooseDevice("PDA");
    // A third of the long clip, whose header still promises all of it.
    QFile whole(clip("long.avi")), cut(out("cut.avi"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(whole.size() / 3));
    cut.close();
    TaskValues promised, full;
    promised.durationSeconds = 40;
    full.durationSeconds = 15;
    // Each failure counts, wherever it comes in the queue.
    ASSERT_TRUE(QFile::copy(out("cut.avi"), out("cut2.avi")));
    const QList<TaskRecord> four{makePlainRecord(out("cut.avi"), out("c.avi"), promised),
                                 makePlainRecord(local("one.avi"), out("o.avi"), full),
                                 makePlainRecord(out("cut2.avi"), out("d.avi"), promised),
                                 makePlainRecord(local("two.avi"), local("two.avi"), full)};
    ASSERT_TRUE(writeListFile(out("four.vireo"), four));
    main()->loadListFile(out("four.vireo"));
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 120000));
    EXPECT_TRUE(QFile::exists(out("o.avi")));
    const QLabel* label = end()->findChild<QLabel*>("Label1");
    const QStringList lines = label->text().split('\n');
    ASSERT_EQ(lines.size(), 4) << label->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith("1 "));
    EXPECT_TRUE(lines[1].contains(out("c.avi")) && lines[1].contains("came out short"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(out("d.avi"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(out("two.avi")) && lines[3].contains("passed over"))
        << lines[3].toStdString();
    // The window grows to show them all.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GE(end()->height(), label->geometry().bottom());
}

// An encoder that ends well may still leave a film whose picture stops after its start: the
// end window does not count it either.
TEST_F(RunWindows, TheEndWindowLeavesOutAFilmWhosePictureStops) {
    chooseDevice("PDA");
    ASSERT_TRUE(makeRecordingWhosePictureStops(out("recording.ts"), 6));
    chooseSource({out("recording.ts")});
    control<QPushButton>("dxButton3")->click();
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 120000));
    const QString text = end()->findChild<QLabel*>("Label1")->text();
    EXPECT_TRUE(text.startsWith("0 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("the picture stops at")) << text.toStdString();
}

TEST_F(RunWindows, TheEndOfARunIsAnnouncedWhereTheDesktopCan) {
    // A desktop whose notifier writes down what it was asked to say.
    const QString bin = out("bin");
    QDir().mkpath(bin);
    const QString said = out("notified.txt");
    QFile script(bin + "/notify-send");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" >> '%1'\n").arg(said).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("PATH", bin.toUtf8() + ":" + path);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + out("bus").toUtf8());
    encodeWithShutdown(false);
    EXPECT_TRUE(waitFor([&] { return QFileInfo(said).size() > 0; }, 10000));
    qputenv("PATH", path);
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    QFile notified(said);
    ASSERT_TRUE(notified.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(notified.readAll()), "--app-name=Vireo|Vireo|1 task(s) encoded.|");
    // Nothing else was said to the user about it.
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("; ").toStdString();
}
