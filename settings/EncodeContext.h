#pragma once
// The output settings of the moment, as a task's encoding reads them when it starts.

#include "settings/Switches.h"

#include <QString>

namespace vireo {

struct EncodeContext {
    QString device = "PDA";
    QString orientation = "Normal"; // "Normal", "Droite" or "Gauche"
    SwitchStates switches;
    QString framerate = "25.000"; // forced output frame rate, Framerate
    QString fontFile;             // FontFile; no font options when 2 characters or fewer
    QString encoding;             // subtitle code page name
    QString subSize = "auto";     // SubSize
};

} // namespace vireo
