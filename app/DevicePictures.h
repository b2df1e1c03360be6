#pragma once
// The device button's picture. Until the artwork comes, a drawn card with the device's short
// name stands in for each device.

#include <QIcon>
#include <QString>

namespace vireo {

QIcon devicePicture(const QString& device);

} // namespace vireo
