/*
 * Calls keepFilesPrivate before the QApplication exists, then returns startProgram's result.
 */
#include "app/ProgramStart.h"
#include "platform/PrivateFileModes.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    vireo::keepFilesPrivate();
    QApplication app(argc, argv);
    return vireo::startProgram();
}
