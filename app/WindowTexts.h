#pragma once
// The message texts ("Lang_" fields) of the windows, with the texts they hold until a language
// file replaces them. Where a language file would leave a message empty, the English wording
// stands in: a question or a refusal must never show an empty box.

#include <QString>

namespace vireo {

struct MainWindowTexts {
    QString Lang_Finalsize = QStringLiteral("Final size");
    QString Lang_EmptyField = QStringLiteral("Please choose a source file and an output file.");
    QString Lang_ExistingFile = QStringLiteral("This file already exists.\rIt will be replaced.");
    QString Lang_notEnoughFreeSpace =
        QStringLiteral("There is not enough free space on the output's disk.");
    QString Lang_FreeSpace = QStringLiteral("Free space");
    QString Lang_NeededSpace = QStringLiteral("Needed space");
    QString Lang_VideoSize = QStringLiteral("Taille de la video");
    QString Lang_RemainingTask = QStringLiteral(
        "Some tasks of the last run were not encoded. Do you want to take them up again ?");
    QString Lang_DeviceDimensions =
        QStringLiteral("The dimensions of the output movie won't exceed : ");
    QString Lang_DeviceType = QStringLiteral("Type de materiel :");
    QString Lang_Dimensions = QStringLiteral("Size : ");
    QString Lang_SubtitleDetected = QStringLiteral(
        "A subtitle file has been detected. Do you want to encode it together with the video "
        "stream ?");
    QString Lang_ChooseSubtitles = QStringLiteral("Select a subtitle file");
    QString Lang_ListLinesLeftOut = QStringLiteral("%1 line(s) of this file are no task and were "
                                                   "left out.");
    // The preferences window's confirmation ([Form6] "OperationDoneSuccessfully"), which the
    // sync correction ends with too.
    QString OperationDoneSuccessfully = QStringLiteral("Operation successfully done !");
};

struct ProgressWindowTexts {
    QString Lang_NormalPriority = QStringLiteral("Normale");
    QString Lang_HighPriority = QStringLiteral("Haute");
    QString Lang_HighestPriority = QStringLiteral("Critique");
    QString Lang_EncodingInProgress = QStringLiteral("Encoding in progress");
    QString Lang_RemainingTime = QStringLiteral("Remaining time");
    QString Lang_Speed = QStringLiteral("Speed");
    QString Lang_Size = QStringLiteral("Size");
    QString Lang_WhichFileIsEncoded = QStringLiteral("File being encoded :");
};

struct EndWindowTexts {
    QString Lang_EncodingFinished = QStringLiteral("task(s) encoded.");
    QString reportCaption = QStringLiteral("Voir le fichier log"); // [Form8] dxButton17.Caption
    QString bugReportCaption = QStringLiteral("Bug report");       // [Form7] dxButton15.Caption
};

} // namespace vireo
