#pragma once
// The files of a DVD title copied to disk: parts <base>_1.vob, <base>_2.vob ..., the IFO
// <base>_0.ifo and, from some copying tools, a title information file <base>_INFO.txt.
// Names are matched without regard to case, as the copies come in either.

#include <QString>

namespace vireo {

// The path of an existing file whose name equals the last component of path without regard to
// case (the exact name first); empty when there is none.
QString existingFileIgnoringCase(const QString& path);

// The first part's path without the "_1.vob" (any case) that ends its file name; the path itself
// when its name does not end so.
QString firstPartBase(const QString& partPath);

// The title's IFO beside its first part: the "_1.vob" that ends the file name becomes "_0.ifo".
QString titleIfoPath(const QString& partPath);

// The title base of a part path: firstPartBase, or the folder followed by "vts_NN"
// when a title information file vts_NN_INFO.txt lies beside it (the highest NN wins). The base
// takes the case of the first part on disk, so that "<base>_1" names it.
QString dvdTitleBase(const QString& partPath);

// The title information file of a base ("<base>_INFO.txt" in any case); empty when missing.
QString titleInfoFile(const QString& titleBase);

// The number of parts, at least 1. Parts after a gap in the numbering (up to part 20) are
// renamed on disk to close it, keeping their order; a failed rename is counted all the same.
int closePartGaps(const QString& titleBase);

} // namespace vireo
