#pragma once
// The "ID_..." lines of the player's identify mode, which Vireo's identify probe reads.

#include "tools/encoder-front/SourceFacts.h"

#include <QByteArray>

namespace vireo::front {

QByteArray identifyLines(const QByteArray& path, const SourceFacts& facts);

} // namespace vireo::front
