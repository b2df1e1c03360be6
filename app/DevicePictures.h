#pragma once
// The pictures of the device button and of the orientation control: the drawings the program
// writes into the working directory, each with its hover picture.

#include <QIcon>
#include <QString>

namespace vireo {

// A picture and its hover picture as one icon (the hover one in the Active mode, which an
// auto-raised button shows under the mouse); a null icon when the picture is not there.
QIcon pictureWithHover(const QString& workDir, const QString& picture, const QString& hover);

// The device's own picture.
QIcon devicePicture(const QString& workDir, const QString& device);

// The handheld as the orientation control shows it: 0 turned left, 1 upright, 2 turned right.
QIcon orientationPicture(const QString& workDir, int orientation);

} // namespace vireo
