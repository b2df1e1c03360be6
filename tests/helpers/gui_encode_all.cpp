// gui_encode_all DEVICE [LIST.vireo]: the window program as a user drives it through one run. It
// starts as `vireo` does (the list file as its argument), answers yes to every question (the
// resume question among them), picks the device, clicks "Tout compresser" once the window is up,
// and ends when the run ends (status 2 when no run started). Tests kill it at random
// moments to see what a killed window program leaves.

#include "app/MainWindow.h"
#include "app/DeviceChooser.h"
#include "app/ProgramStart.h"
#include "app/Windows.h"
#include "pipeline/EncodingRun.h"
#include "platform/PrivateFileModes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

using namespace vireo;

int main(int argc, char* argv[]) {
    keepFilesPrivate();
    // The program reads its argument (the list) as `vireo` does; the device is taken out first.
    const QString device = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc > 1) {
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    QApplication app(argc, argv);
    return startProgram([device](Windows& windows) {
        TForm1* form = windows.form1.get();
        form->ask = [](const QString&, const QString& text, bool) {
            std::fprintf(stderr, "asked: %s\n", text.toUtf8().constData());
            return true;
        };
        // The window's own start-up work runs at the first turn of the loop after it is shown;
        // on a first start the device chooser opens by itself a little later, and is closed.
        TForm11* chooser = windows.form11.get();
        QTimer::singleShot(600, form, [form, chooser, device] {
            if (chooser->isVisible())
                chooser->close();
            form->chooseDevice(device);
            form->findChild<QPushButton*>(QStringLiteral("dxButton4"))->click();
            EncodingRun* run = form->run();
            if (!run || !run->isRunning()) {
                std::fprintf(stderr, "no run started\n");
                QCoreApplication::exit(2);
                return;
            }
            QObject::connect(run, &EncodingRun::finished, qApp,
                             [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
        });
    });
}
