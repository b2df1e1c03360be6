#pragma once
// The audio/video resynchronisation script "Script.vcf": a VirtualDub job that re-saves an
// encoded file beside itself as "..._resynched.avi" with the sound interleaved anew. Vireo only
// writes it; nothing here runs a script processor, so the chosen file stays as it was.

#include <QString>
#include <QStringList>

namespace vireo {

inline constexpr char kResyncScriptName[] = "Script.vcf";

// formaterVDub: a path as a VirtualDub script string holds it. Backslashes are doubled, then the
// accented letters of French file names become the text of their UTF-8 bytes ("\xc3\xa9"); an
// upper-case letter takes the escape of its lower-case form.
QString formaterVDub(const QString& text);

// The script's 17 lines for the chosen file, without line ends.
QStringList resyncScriptLines(const QString& path);

// Writes the script into the working directory (ending with "/"), replacing it, each line ended
// by CR LF. False when it cannot be written.
bool writeResyncScript(const QString& workDir, const QString& path);

} // namespace vireo
