// How long the interface thread is held at once while a source is probed and while a run starts
// and stops: the longest gap between the ticks of a 1 ms timer, over a few rounds, on a clip made
// with ffmpeg. The windows run on the offscreen platform in a home of their own.

#include "app/EndWindow.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/Windows.h"
#include "pipeline/EncodingRun.h"
#include "platform/EmbeddedFiles.h"
#include "platform/InstanceLock.h"
#include "platform/ValueStore.h"
#include "platform/WorkingDirectory.h"
#include "resources/EmbeddedResources.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace vireo;

namespace {

// The longest gap between timer ticks until the condition holds.
qint64 longestBlock(const std::function<bool()>& done, int limitMs = 120000) {
    QElapsedTimer clock, total;
    clock.start();
    total.start();
    qint64 longest = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { longest = std::max(longest, clock.restart()); });
    timer.start(1);
    while (!done() && total.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::max(longest, clock.elapsed());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        QDir().mkpath(home.filePath(var));
        qputenv(var, home.filePath(var).toUtf8());
    }
    QApplication app(argc, argv);
    const QString clip = home.filePath("clip.avi");
    if (QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=size=640x480:rate=25:duration=20", "-f", "lavfi",
                                     "-i", "sine=frequency=440:duration=20", "-c:v", "mpeg4",
                                     "-c:a", "libmp3lame", clip}) != 0) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    ValueStore store;
    store.writeInteger("Software\\Razarora\\Vireo", "SeenDeviceWarning", 1);
    const QString workDir = TmpRep(store);
    makeWorkingDirectory(workDir);
    const InstanceLock lock(workDir);
    initEmbeddedFiles();
    extraireFichiers(workDir, embeddedResources());
    Windows windows(store, workDir);
    TForm1* main = windows.form1.get();
    main->ask = [](const QString&, const QString&, bool) { return false; };
    main->show();
    main->chooseDevice("PDA");

    qint64 probing = 0, starting = 0, stopping = 0;
    for (int round = 0; round < 3; ++round) {
        main->chooseSources({clip});
        probing = std::max(probing, longestBlock([&] { return !main->analysing(); }));
        main->addToList();
        main->encodeAll();
        starting = std::max(
            starting, longestBlock([&] { return windows.form2->panelText(0).contains('%'); }));
        main->run()->stop();
        stopping = std::max(stopping, longestBlock([&] { return !main->run()->isRunning(); }));
        windows.form8->close();
        main->resetList();
    }
    std::printf("longest block of the interface thread (ms), 3 rounds:\n"
                "  probing a source      %lld\n"
                "  starting a run        %lld\n"
                "  stopping a run        %lld\n",
                probing, starting, stopping);
    main->close();
    return 0;
}
