// A run inside the caller's event loop, with the tools the programs carry: nothing it does may
// hold the loop up, whether it waits for an old script to go or for its processes to end.

#include "pipeline/EncodingRun.h"
#include "platform/EmbeddedFiles.h"
#include "platform/ProcessControl.h"
#include "platform/ValueStore.h"
#include "resources/EmbeddedResources.h"
#include "tests/helpers/MediaFixtures.h"
#include "vocabulary/ToolContract.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vireo;
using namespace vireo::test;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "test_launcher";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until the condition holds; false when it did not within the time.
bool spinUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class EncodingRunEvents : public ::testing::Test {
  protected:
    static inline std::unique_ptr<QTemporaryDir> s_clips;

    static void SetUpTestSuite() {
        application();
        s_clips = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(ffmpeg(testSource("320x240", 4, 440) +
                           QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame", clip("short.avi")}));
        ASSERT_TRUE(ffmpeg(testSource("640x480", 60, 440) +
                           QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame", clip("long.avi")}));
    }
    static QString clip(const QString& name) { return s_clips->filePath(name); }

    void SetUp() override {
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        initEmbeddedFiles();
        ASSERT_TRUE(extraireFichiers(workDir(), embeddedResources()).ok);
        m_store.writeString(QLatin1String(tools::kSettingsKey), QLatin1String(tools::kWorkDirValue),
                            workDir());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previousConfig); }

    QString workDir() const { return m_work.path() + u'/'; }

    RunSetup setup() const {
        RunSetup s;
        s.workDir = workDir();
        s.context = [] { return EncodeContext{}; };
        s.pollIntervalMs = 100;
        return s;
    }
    TaskRecord task(const QString& source, const QString& output) const {
        TaskValues v;
        v.durationSeconds = 60;
        TaskRecord r = makePlainRecord(source, m_work.filePath(output), v);
        return r;
    }

    QTemporaryDir m_config, m_work;
    QByteArray m_previousConfig;
    ValueStore m_store{m_config.filePath("Vireo/values.reg")};
};

TEST_F(EncodingRunEvents, StopReturnsAtOnceAndTheRunEndsWhenItsProcessesHaveGone) {
    TaskList list;
    list.add(task(clip("long.avi"), "long_PDA.avi"));
    EncodingRun run(m_store, list, setup());
    bool finished = false, stoppedFlag = false;
    QObject::connect(&run, &EncodingRun::finished, [&](bool stopped) {
        finished = true;
        stoppedFlag = stopped;
    });
    ASSERT_EQ(run.encodeAll(), RunStart::Started);
    ASSERT_TRUE(spinUntil([&] { return run.view().position > 0; }));
    ASSERT_FALSE(runProcesses(workDir()).isEmpty());

    run.stop();
    // Ending the processes takes the event loop's time, not the caller's.
    EXPECT_FALSE(finished);
    ASSERT_TRUE(spinUntil([&] { return finished; }));
    EXPECT_TRUE(stoppedFlag);
    EXPECT_TRUE(runProcesses(workDir()).isEmpty());
}

// Every program of a run starts at the idle priority; one chosen in the progress window reaches
// the programs already running and those started after.
TEST_F(EncodingRunEvents, APriorityChosenDuringTheRunReachesItsPrograms) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "raising a priority takes the administrator's right";
    TaskList list;
    list.add(task(clip("long.avi"), "long_PDA.avi"));
    EncodingRun run(m_store, list, setup());
    bool finished = false;
    QObject::connect(&run, &EncodingRun::finished, [&](bool) { finished = true; });
    ASSERT_EQ(run.encodeAll(), RunStart::Started);
    ASSERT_TRUE(spinUntil([&] { return run.view().position > 0; }));
    const auto nices = [&] {
        QSet<int> values;
        for (pid_t pid : runProcesses(workDir()))
            if (QFile::exists(QStringLiteral("/proc/%1/exe").arg(pid)) &&
                QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                    .symLinkTarget()
                    .contains(QLatin1String("ffmpeg")))
                values << ::getpriority(PRIO_PROCESS, id_t(pid));
        return values;
    };
    EXPECT_EQ(nices(), QSet<int>{tools::kRunStartNice});

    run.setPriorityEntry(1);
    EXPECT_TRUE(spinUntil([&] { return nices() == QSet<int>{0}; }, 10000)) << nices().size();
    run.stop();
    ASSERT_TRUE(spinUntil([&] { return finished; }));
}

TEST_F(EncodingRunEvents, AnOldScriptIsRetriedWhileTheLoopGoesOn) {
    // A folder where the script goes cannot be deleted as a file, until the user clears it.
    QDir().mkpath(workDir() + "temp.sh/held");
    TaskList list;
    list.add(task(clip("short.avi"), "short_PDA.avi"));
    EncodingRun run(m_store, list, setup());
    QString failure;
    bool finished = false;
    QObject::connect(&run, &EncodingRun::failed, [&](const QString& m) { failure = m; });
    QObject::connect(&run, &EncodingRun::finished, [&] { finished = true; });

    ASSERT_EQ(run.encodeAll(), RunStart::Started);
    EXPECT_TRUE(failure.isEmpty()); // still trying, not given up inside encodeAll()
    EXPECT_EQ(list.size(), 1);
    spinUntil([] { return false; }, 1000);
    ASSERT_TRUE(QDir(workDir() + "temp.sh").removeRecursively());

    ASSERT_TRUE(spinUntil([&] { return finished; }));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(run.failedTasks().isEmpty());
    EXPECT_NEAR(streamOf(probeStreams(m_work.filePath("short_PDA.avi")), "video").value().packets,
                100, 1);
}

} // namespace
