/*
 * Creates the eleven windows and wires them to form1, the main window. form1 is made first because
 * most of the others are built from its next task, its settings or itself. Control then runs both
 * ways: form1 gets plain pointers to other windows, while several of them enable it again through
 * closedByUser and ask it for titles and texts through callbacks. These callbacks capture a plain
 * pointer to form1, which is declared first in the struct and so destroyed last.
 */
#include "app/Windows.h"

#include "app/ApplyLanguage.h"
#include "app/CropWindow.h"
#include "app/CutWindow.h"
#include "app/DeviceChooser.h"
#include "app/DimensionWindows.h"
#include "app/EndWindow.h"
#include "app/FileInfoWindow.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/StreamChooser.h"

#include <QCoreApplication>
#include <QPushButton>

namespace vireo {

Windows::Windows(ValueStore& store, const QString& workDir, EmbeddedFiles files) {
    form1 = std::make_unique<TForm1>(store, workDir);
    form2 = std::make_unique<TForm2>();
    form3 = std::make_unique<TForm3>(form1->nextTask(), workDir);
    form4 = std::make_unique<TForm4>(form1->nextTask(), workDir);
    form6 = std::make_unique<TForm6>(store, *form1, std::move(files));
    form7 = std::make_unique<TForm7>(form1->nextTask(), store);
    form5 = std::make_unique<TForm5>(form1->nextTask());
    form8 = std::make_unique<TForm8>(store, workDir);
    form9 = std::make_unique<TForm9>(form1->nextTask(), workDir);
    form10 = std::make_unique<TForm10>(form1->nextTask(), workDir, form1.get());
    form11 = std::make_unique<TForm11>(store, form1->settings(), workDir);

    TForm1* main = form1.get();
    // The title is read at each call, so a later change of it is seen.
    form8->mainTitle = [main] { return main->windowTitle(); };
    // A secondary window that closes gives the main window back.
    QObject::connect(form5.get(), &TForm5::closedByUser, main, [main] { main->setEnabled(true); });
    QObject::connect(form8.get(), &TForm8::closedByUser, main, [main] { main->setEnabled(true); });
    QObject::connect(form4.get(), &TForm4::closedByUser, main, [main] { main->setEnabled(true); });
    QObject::connect(form7.get(), &TForm7::closedByUser, main, [main] { main->setEnabled(true); });
    // The casts give the list one element type, so a single loop connects both dimension windows.
    for (DimensionWindow* dimensions :
         {static_cast<DimensionWindow*>(form3.get()), static_cast<DimensionWindow*>(form9.get())})
        QObject::connect(dimensions, &DimensionWindow::closedByUser, main,
                         [main] { main->setEnabled(true); });
    QObject::connect(form11.get(), &TForm11::closedByUser, main,
                     [main] { main->setEnabled(true); });
    form7->mainTitle = [main] { return main->windowTitle(); };
    form7->languageCode = [main] { return main->Langue; };
    // The cropping button opens its dialog over a disabled main window; without a source it
    // says so and nothing opens.
    TForm10* crop = form10.get();
    QObject::connect(crop, &TForm10::closedByUser, main, [main] { main->setEnabled(true); });
    crop->programClosing = [main] { return main->windowTitle() == QLatin1String("Fermer"); };
    // The button is found by its object name; if dxButton18 were renamed, this click would have no
    // handler.
    QObject::connect(main->findChild<QPushButton*>(QStringLiteral("dxButton18")),
                     &QPushButton::clicked, crop, [main, crop] {
                         if (main->nextTask().sourceField.isEmpty()) {
                             crop->openDialog(); // still clears the old frame pictures
                             main->ask(QStringLiteral("Vireo"), main->texts().Lang_EmptyField,
                                       false);
                             return;
                         }
                         main->setEnabled(false);
                         // When openDialog returns false the main window is enabled at once,
                         // without waiting for closedByUser.
                         if (!crop->openDialog())
                             main->setEnabled(true);
                     });
    // The help button opens the preferences over a disabled main window.
    TForm6* help = form6.get();
    QObject::connect(main->findChild<QPushButton*>(QStringLiteral("dxButton15")),
                     &QPushButton::clicked, help, [main, help] {
                         main->setEnabled(false);
                         help->show();
                         help->raise();
                     });
    help->programPath = QCoreApplication::applicationFilePath();
    // Keeps a reference to the store, which must therefore outlive the windows. The directory is
    // asked of form1 at each call because it can move after start-up.
    help->languageChosen = [this, &store](const QString& code) {
        changeInterfaceLanguage(*this, store, form1->workDir(), code);
    };
    // The signal connected below reports only later changes, so the device already set is passed
    // once by hand.
    help->deviceUpdated(main->settings().device());
    QObject::connect(main, &TForm1::deviceShown, help, &TForm6::deviceUpdated);
    // The end-of-encoding window writes "Log.txt" where the working set now lives.
    TForm8* end = form8.get();
    QObject::connect(main, &TForm1::workingDirectoryMoved, end, &TForm8::setWorkDir);
    // Ownership stays with the unique_ptr members; form1 gets plain pointers to windows that are
    // destroyed before it.
    form1->setWindows(form2.get(), form5.get(), form8.get(), form11.get());
    form1->setSourceDialogs(form4.get(), form7.get());
    form1->setDimensionDialogs(form3.get(), form9.get());
    form11->programPath = QCoreApplication::applicationFilePath();
    form11->deviceTypeText = [main] { return main->texts().Lang_DeviceType; };
}

// Defined here, where the window types are complete: the header only declares them, and unique_ptr
// needs the full type to delete.
Windows::~Windows() = default;

QList<QWidget*> Windows::all() const {
    return {form1.get(), form2.get(), form3.get(), form4.get(),  form5.get(), form6.get(),
            form7.get(), form8.get(), form9.get(), form10.get(), form11.get()};
}

} // namespace vireo
