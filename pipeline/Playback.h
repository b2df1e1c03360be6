#pragma once
// Playing an encoded file upright: the encoder front, started as the player, turns the picture
// back the other way from the turn the device's orientation gave it.

#include <QString>
#include <QStringList>

namespace vireo {

// The player's rotation option for an orientation: "Normal" none (""), "Droite"
// "-vf rotate=1 ", "Gauche" "-vf rotate=2 ". Encoding turned the picture the other way.
QString playbackRotation(const QString& orientation);

// The player's arguments: the rotation option's words, then the file.
QStringList playerArguments(const QString& orientation, const QString& file);

// Starts the working directory's player on the file without waiting for it. Started blind: a
// missing player or file shows nothing; the result only says whether a process was started.
bool startPlayer(const QString& workDir, const QString& orientation, const QString& file);

} // namespace vireo
