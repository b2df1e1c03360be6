#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vireo {

// Writes the whole file through a temporary file in the same folder, flushed to the disk and
// renamed into place, so a crash or a power cut leaves either the old content or the new one.
bool writeFileAtomically(const QString& path, const QByteArray& content);

// Writes the whole file through a temporary file renamed into place, without waiting for the
// disk: for the files remade before every task (the emptied logs, the task's script), which
// nothing reads after a power cut. Readers still see the old content or the new, never a part.
bool replaceFileQuickly(const QString& path, const QByteArray& content);

// Whether the file holds exactly these bytes, read a piece at a time against them: a write
// that would change nothing is left undone.
bool fileHolds(const QString& path, const QByteArray& content);

// Lines ended by CR LF, the line end of every file Vireo generates (scripts, lists, logs).
QByteArray crlfText(const QStringList& lines);
bool writeLinesAtomically(const QString& path, const QStringList& lines);
bool replaceLinesQuickly(const QString& path, const QStringList& lines);

} // namespace vireo
