#include "app/Windows.h"

#include "app/CutWindow.h"
#include "app/EndWindow.h"
#include "app/FileInfoWindow.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/ShellWindows.h"
#include "app/StreamChooser.h"

namespace vireo {

Windows::Windows(ValueStore& store, const QString& workDir) {
    form1 = std::make_unique<TForm1>(store, workDir);
    form2 = std::make_unique<TForm2>();
    form3 = std::make_unique<ShellWindow>("Form3", QStringLiteral("Dimensions"));
    form4 = std::make_unique<TForm4>(form1->nextTask(), workDir);
    form6 = std::make_unique<ShellWindow>("Form6", QStringLiteral("Aide"));
    form7 = std::make_unique<TForm7>(form1->nextTask(), store);
    form5 = std::make_unique<TForm5>(form1->nextTask());
    form8 = std::make_unique<TForm8>(store, workDir);
    form9 = std::make_unique<ShellWindow>("Form9", QStringLiteral("Dimensions"));
    form10 = std::make_unique<ShellWindow>("Form10", QStringLiteral("Cropping"));
    form11 = std::make_unique<TForm11>();

    TForm1* main = form1.get();
    form8->mainTitle = [main] { return main->windowTitle(); };
    // A secondary window that closes gives the main window back.
    QObject::connect(form5.get(), &TForm5::closedByUser, main, [main] { main->setEnabled(true); });
    QObject::connect(form8.get(), &TForm8::closedByUser, main, [main] { main->setEnabled(true); });
    QObject::connect(form4.get(), &TForm4::closedByUser, main, [main] { main->setEnabled(true); });
    QObject::connect(form7.get(), &TForm7::closedByUser, main, [main] { main->setEnabled(true); });
    form7->mainTitle = [main] { return main->windowTitle(); };
    form1->setWindows(form2.get(), form5.get(), form8.get(), form11.get());
    form1->setSourceDialogs(form4.get(), form7.get());
}

Windows::~Windows() = default;

} // namespace vireo
