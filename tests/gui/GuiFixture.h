#pragma once
// The program's windows in a home of their own (value store, working directory, locks in a
// temporary folder), answering their message boxes from the test, on clips made once.

#include "app/EndWindow.h"
#include "app/MainWindow.h"
#include "app/PowerOff.h"
#include "app/ProgressWindow.h"
#include "app/StreamChooser.h"
#include "app/Windows.h"
#include "pipeline/EncodingRun.h"
#include "platform/EmbeddedFiles.h"
#include "platform/InstanceLock.h"
#include "platform/ProcessControl.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "resources/EmbeddedResources.h"
#include "tests/helpers/MediaFixtures.h"
#include "tests/helpers/ProcessInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vireo::test {

class GuiFixture : public ::testing::Test {
  protected:
    static inline std::unique_ptr<QTemporaryDir> s_clips;

    static QString clip(const QString& name) { return s_clips->filePath(name); }

    static void makeClip(const QString& name, int seconds, const QString& size = "320x240") {
        if (QFile::exists(clip(name)))
            return;
        ASSERT_TRUE(ffmpeg(testSource(size, seconds, 440) +
                           QStringList{"-c:v", "mpeg4", "-q:v", "5", "-c:a", "libmp3lame", "-ar",
                                       "44100", "-ac", "2", clip(name)}))
            << name.toStdString();
    }

    // Five copies of the long clip, joined without coding: a stop must come while the first task
    // still encodes, also on a machine of many cores, and the copy costs a fraction of a second.
    static constexpr int kLongerSeconds = 200;
    static QString longerClip() {
        const QString name = clip("longer.avi");
        if (!QFile::exists(name)) {
            EXPECT_TRUE(ffmpeg({"-stream_loop", "4", "-i", clip("long.avi"), "-c", "copy", name}));
        }
        return name;
    }

    static void SetUpTestSuite() {
        s_clips = std::make_unique<QTemporaryDir>();
        // Long enough that a run can be watched: FFmpeg encodes a 3 s clip between two looks.
        makeClip("one.avi", 15, "640x480");
        makeClip("two.avi", 15, "640x480");
        makeClip("long.avi", 40);
        initEmbeddedFiles();
    }

    void SetUp() override {
        for (const char* var :
             {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME"}) {
            const QString folder = m_home.filePath(var);
            QDir().mkpath(folder);
            qputenv(var, folder.toUtf8());
        }
        // Not the first run: the device chooser would open by itself.
        ValueStore(ValueStore::defaultFilePath())
            .writeInteger("Software\\Razarora\\Vireo", "SeenDeviceWarning", 1);
        openWindows();
    }

    void TearDown() override {
        closeWindows();
        killProcesses(runProcesses(m_workDir));
    }

    // The program's start: working directory, its lock and tools, then the windows.
    void openWindows() {
        m_store = std::make_unique<ValueStore>();
        m_workDir = TmpRep(*m_store);
        ASSERT_TRUE(makeWorkingDirectory(m_workDir));
        m_lock = std::make_unique<InstanceLock>(m_workDir);
        ASSERT_TRUE(m_lock->acquired());
        ASSERT_TRUE(extraireFichiers(m_workDir, embeddedResources()).ok);
        m_windows = std::make_unique<Windows>(*m_store, m_workDir, embeddedResources());
        main()->setInstanceLock(m_lock.get());
        main()->ask = [this](const QString& title, const QString& text, bool) {
            m_messages << title + ": " + text;
            return m_answer;
        };
        main()->setArgument(m_argument);
        main()->show();
        waitFor([&] { return !main()->isHidden(); });
        QApplication::processEvents();
    }

    // The quit button's way out, as at the end of the program.
    void closeWindows() {
        if (!m_windows)
            return;
        main()->close();
        m_windows.reset();
        m_lock.reset();
        m_store.reset();
    }

    TForm1* main() const { return m_windows->form1.get(); }
    TForm2* progress() const { return m_windows->form2.get(); }
    TForm8* end() const { return m_windows->form8.get(); }

    template <typename W = QWidget> W* control(const char* name) const {
        W* w = main()->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Runs the event loop until the condition holds; false after the time limit.
    static bool waitFor(const std::function<bool()>& condition, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    // Lets the event loop run for a while.
    static void QTest_wait(int ms) {
        QElapsedTimer t;
        t.start();
        waitFor([&] { return t.elapsed() >= ms; }, ms + 1000);
    }

    void chooseSource(const QStringList& files) {
        main()->chooseSources(files);
        ASSERT_TRUE(waitFor([&] { return !main()->analysing(); }));
    }

    void chooseDevice(const QString& device) { main()->chooseDevice(device); }

    QString out(const QString& name) const { return m_home.filePath(name); }

    // A copy of a clip in the test's home, so that outputs named beside it stay there.
    QString local(const QString& name) const {
        const QString path = out(name);
        if (!QFile::exists(path))
            QFile::copy(clip(name), path);
        return path;
    }

    QTemporaryDir m_home;
    std::unique_ptr<ValueStore> m_store;
    std::unique_ptr<InstanceLock> m_lock;
    std::unique_ptr<Windows> m_windows;
    QString m_workDir;
    QStringList m_messages;
    bool m_answer = true;
    QString m_argument; // the command line's first argument at the next openWindows()
};

} // namespace vireo::test
