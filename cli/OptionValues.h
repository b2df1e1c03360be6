#pragma once
// The values a terminal user types for the enumerated and numeric options, read into what the
// settings hold. A wrong value is one sentence for CommandLine::fail, naming what is accepted.

#include "cli/CommandLine.h"

#include <QString>
#include <optional>

namespace vireo::cli {

// A catalogue name, matched without regard to case.
std::optional<QString> deviceValue(CommandLine& cl, const QString& typed);
// "Normal", "Droite" or "Gauche"; also "upright"/"normal", "right" and "left", in any case.
std::optional<QString> orientationValue(CommandLine& cl, const QString& typed);
// A positive number of frames per second, with a full stop or a comma; given with a full stop.
std::optional<QString> fpsValue(CommandLine& cl, const QString& typed);
// "auto" or a subtitle text scale from 1 to 100.
std::optional<QString> subSizeValue(CommandLine& cl, const QString& typed);

// Takes "--name VALUE" and reads it with one of the functions above.
std::optional<QString> takeChecked(CommandLine& cl, const QString& name,
                                   std::optional<QString> (*read)(CommandLine&, const QString&));

} // namespace vireo::cli
