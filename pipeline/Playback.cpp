#include "pipeline/Playback.h"

#include "vocabulary/ToolContract.h"

#include <QProcess>

namespace vireo {

QString playbackRotation(const QString& orientation) {
    if (orientation == u"Droite")
        return QStringLiteral("-vf rotate=1 ");
    if (orientation == u"Gauche")
        return QStringLiteral("-vf rotate=2 ");
    return QString();
}

QStringList playerArguments(const QString& orientation, const QString& file) {
    // The option text split into words, as the command line of the original reads it; the file
    // stays one argument whatever it holds.
    QStringList args = playbackRotation(orientation).split(u' ', Qt::SkipEmptyParts);
    args << file;
    return args;
}

bool startPlayer(const QString& workDir, const QString& orientation, const QString& file) {
    QProcess player;
    player.setProgram(workDir + QLatin1String(tools::kPlayer));
    player.setArguments(playerArguments(orientation, file));
    player.setWorkingDirectory(workDir);
    player.setStandardInputFile(QProcess::nullDevice());
    player.setStandardOutputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    return player.startDetached();
}

} // namespace vireo
