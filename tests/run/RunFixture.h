#pragma once
// Runs of `vireo-cli run` in a home of their own: value store, working directory and lock in a
// temporary folder, on clips made once per test program.

#include "pipeline/TaskList.h"
#include "platform/ProcessControl.h"
#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/ProcessInfo.h"
#include "tests/helpers/RunProgram.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vireo::test {

class RunFixture : public ::testing::Test {
  protected:
    static inline std::unique_ptr<QTemporaryDir> s_clips;

    static QString clip(const QString& name) { return s_clips->filePath(name); }

    // Makes a clip once for the whole program.
    static void makeClip(const QString& name, const QStringList& args) {
        if (QFile::exists(clip(name)))
            return;
        ASSERT_TRUE(ffmpeg(args + QStringList{clip(name)})) << name.toStdString();
    }

    // `copies` times a clip made before, joined without encoding: an encode that lasts seconds
    // for the price of a copy, long enough to be killed or watched in its middle on any machine.
    static QString joinedClip(const QString& name, const QString& from, int copies) {
        makeClip(name,
                 {"-stream_loop", QString::number(copies - 1), "-i", clip(from), "-c", "copy"});
        return clip(name);
    }

    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static void SetUpTestSuite() {
        s_clips = std::make_unique<QTemporaryDir>();
        // 4 s, 320x240, 25 fps: MPEG-4 video with MP3 audio, as FFmpeg writes AVIs.
        makeClip("clip.avi", testSource("320x240", 4, 440) +
                                 QStringList{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame",
                                             "-ar", "44100", "-ac", "2"});
    }

    void SetUp() override {
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = m_home.filePath(var);
            QDir().mkpath(folder);
            m_env.insert(var, folder);
        }
    }

    // Whatever a test left running (a run that timed out, a failed assertion) ends with it:
    // the run's launcher and encoder were started apart from vireo-cli, out of its reach.
    void TearDown() override { killProcesses(runProcesses(workDir())); }

    QString workDir() const { return m_home.filePath("XDG_CACHE_HOME") + "/Vireo/"; }
    QString out(const QString& name) const { return m_home.filePath(name); }

    static TaskRecord record(const QString& source, const QString& output, qint64 seconds = 4,
                             const std::function<void(TaskValues&)>& change = {}) {
        TaskValues v;
        v.durationSeconds = seconds;
        if (change)
            change(v);
        return makePlainRecord(source, output, v);
    }

    // Writes the records as a task list file and runs it with the extra arguments.
    ProgramResult runList(const QList<TaskRecord>& records, const QStringList& extra = {}) {
        const QString list = m_home.filePath("tasks.vireo");
        EXPECT_TRUE(writeListFile(list, records));
        return vireoCli(QStringList{"run", list} + extra, m_env);
    }

    QProcessEnvironment m_env;
    QTemporaryDir m_home;
};

} // namespace vireo::test
