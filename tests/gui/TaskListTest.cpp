// The task list's buttons, list files, and the resume question after a stopped run.

#include "tests/gui/GuiFixture.h"

#include <QProgressBar>
#include <QTextStream>

using namespace vireo;
using namespace vireo::test;

using TaskListWindow = GuiFixture;

namespace {

QList<TaskRecord> records(const QString& folder, int count, qint64 seconds = 3,
                          const QString& source = QString()) {
    QList<TaskRecord> list;
    for (int i = 1; i <= count; ++i) {
        TaskValues v;
        v.durationSeconds = seconds;
        list << makePlainRecord(source.isEmpty() ? folder + QStringLiteral("/s%1.avi").arg(i)
                                                 : source,
                                folder + QStringLiteral("/o%1.avi").arg(i), v);
    }
    return list;
}

} // namespace

TEST_F(TaskListWindow, RemovingTheThirdOfFourSelectsTheSecond) {
    ASSERT_TRUE(writeListFile(out("four.vireo"), records(m_home.path(), 4)));
    main()->loadListFile(out("four.vireo"));
    auto* view = control<QListWidget>("ListBox4");
    ASSERT_EQ(view->count(), 4);
    view->setCurrentRow(2);
    control<QPushButton>("dxButton8")->click();
    ASSERT_EQ(view->count(), 3);
    EXPECT_EQ(view->currentRow(), 1);
    EXPECT_TRUE(view->item(2)->text().contains("o4.avi"));
    // The first line removed leaves nothing selected.
    view->setCurrentRow(0);
    control<QPushButton>("dxButton8")->click();
    EXPECT_EQ(view->count(), 2);
    EXPECT_EQ(view->currentRow(), -1);
}

TEST_F(TaskListWindow, ASavedListComesBackAfterAReset) {
    ASSERT_TRUE(writeListFile(out("three.vireo"), records(m_home.path(), 3)));
    main()->loadListFile(out("three.vireo"));
    ASSERT_TRUE(main()->saveListFile(out("saved.vireo")));
    control<QPushButton>("dxButton9")->click();
    EXPECT_EQ(control<QListWidget>("ListBox4")->count(), 0);
    main()->loadListFile(out("saved.vireo"));
    QStringList lines, expected;
    for (const TaskRecord& r : main()->taskList().records())
        lines << r.toLine();
    for (const TaskRecord& r : records(m_home.path(), 3))
        expected << r.toLine();
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(control<QListWidget>("ListBox4")->count(), 3);

    // An existing file is replaced only after a yes.
    m_answer = false;
    control<QPushButton>("dxButton9")->click();
    EXPECT_FALSE(main()->saveListFile(out("saved.vireo")));
    EXPECT_EQ(readListFile(out("saved.vireo")).records.size(), 3);
}

TEST_F(TaskListWindow, BrokenLinesAreLeftOutAndCounted) {
    ASSERT_TRUE(writeListFile(out("mixed.vireo"), records(m_home.path(), 2)));
    QFile file(out("mixed.vireo"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("not a task at all\r\nneither,is,this\r\n");
    file.close();
    main()->loadListFile(out("mixed.vireo"));
    EXPECT_EQ(main()->taskList().size(), 2);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains("2 line(s)")) << m_messages[0].toStdString();
}

TEST_F(TaskListWindow, AStoppedRunIsOfferedAgainAtTheNextStart) {
    chooseDevice("PDA");
    QList<TaskRecord> two = records(m_home.path(), 2, kLongerSeconds, longerClip());
    ASSERT_TRUE(writeListFile(out("two.vireo"), two));
    main()->loadListFile(out("two.vireo"));
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(progress()->isVisible());
    // Stopped once the encoder is at work.
    ASSERT_TRUE(waitFor([&] { return progress()->panelText(0).contains('%'); }, 60000));
    progress()->findChild<QPushButton*>("Button1")->click();
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 60000));
    EXPECT_TRUE(QFile::exists(m_workDir + "pocketTaches.txt"));
    // The interrupted task is shown again, first, and the next run would take it up.
    ASSERT_EQ(main()->taskList().size(), 2);
    EXPECT_EQ(outputPathOf(main()->taskList().records().first()), out("o1.avi"));
    EXPECT_EQ(control<QListWidget>("ListBox4")->count(), 2);
    // The end window says what the stop left.
    const QString said = end()->findChild<QLabel*>("Label1")->text();
    EXPECT_TRUE(said.contains("o1.avi: stopped; its file is not whole")) << said.toStdString();
    EXPECT_TRUE(said.contains("2 task(s) stay in the list for the next run")) << said.toStdString();
    end()->close();

    // The program again: the question, and yes takes both tasks up, the interrupted one first.
    closeWindows();
    openWindows();
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 5000));
    EXPECT_EQ(m_messages[0], "Vireo: " + main()->texts().Lang_RemainingTask);
    ASSERT_EQ(main()->taskList().size(), 2);
    EXPECT_EQ(outputPathOf(main()->taskList().records().first()), out("o1.avi"));

    // No drops the file.
    closeWindows();
    m_messages.clear();
    m_answer = false;
    openWindows();
    ASSERT_TRUE(waitFor([&] { return !m_messages.isEmpty(); }, 5000));
    EXPECT_EQ(main()->taskList().size(), 0);
    EXPECT_FALSE(QFile::exists(m_workDir + "pocketTaches.txt"));
}

// A task whose output is the source of a queued one, or whose source a queued one writes, is
// refused when added: the run would pass one of them over.
TEST_F(TaskListWindow, ATaskThatWouldWriteOverAQueuedTasksSourceIsNotAdded) {
    chooseDevice("PDA");
    const QString first = local("one.avi");
    const QString later = local("two.avi");
    chooseSource({first});
    main()->chooseOutput(later);
    control<QPushButton>("dxButton3")->click();
    ASSERT_EQ(control<QListWidget>("ListBox4")->count(), 1) << m_messages.join('\n').toStdString();

    m_messages.clear();
    chooseSource({later});
    control<QPushButton>("dxButton3")->click();
    EXPECT_EQ(control<QListWidget>("ListBox4")->count(), 1);
    EXPECT_TRUE(m_messages.join('\n').contains("The source " + later +
                                               " is written by a task already in the list"))
        << m_messages.join('\n').toStdString();
}

// A list loaded in the window is the user's file: a task of it that would write over it is
// passed over, and the others are encoded.
TEST_F(TaskListWindow, ARunNeverWritesOverTheListItWasLoadedFrom) {
    chooseDevice("PDA");
    const QString list = out("mine.vireo");
    TaskValues v;
    v.durationSeconds = 15;
    ASSERT_TRUE(writeListFile(list, {makePlainRecord(local("one.avi"), list, v),
                                     makePlainRecord(local("two.avi"), out("two_PDA.avi"), v)}));
    const QByteArray before = [&] {
        QFile f(list);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    main()->loadListFile(list);
    control<QPushButton>("dxButton4")->click();
    ASSERT_TRUE(waitFor([&] { return end()->isVisible(); }, 120000));
    QFile after(list);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_TRUE(QFile::exists(out("two_PDA.avi")));
    EXPECT_TRUE(end()->findChild<QLabel*>("Label1")->text().contains("would overwrite " + list))
        << end()->findChild<QLabel*>("Label1")->text().toStdString();
}
