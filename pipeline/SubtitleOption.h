#pragma once
// The subtitle option of a task as it goes into a script line. A task keeps it as text with the
// path between double quotes (" -sub "PATH" ", " -ifo "PATH" -sid N"); the path is quoted again
// through the shell escaping, so that no file name can run a command or break the line.

#include <QString>

namespace vireo {

// The option with its path escaped for /bin/sh, blanks around it kept. A blank or empty option
// stays as it is; a text in neither form gives a single blank (no subtitles), never raw text.
QString subtitleOptionForScript(const QString& option);

} // namespace vireo
