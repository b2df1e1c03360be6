#pragma once
// The encoder front under the player's name: identifies a file (the "ID_..." lines), writes
// frame pictures ("00000001.jpg" ...), or plays a file upright in mpv.

#include <QByteArrayList>

namespace vireo::front {

[[noreturn]] void runPlayer(const QByteArrayList& args);

} // namespace vireo::front
