#pragma once
// The delimited-text helpers every record format of Vireo is built on.
//
// The field splitter skips empty fields, so no stored field may ever be empty: "none" is stored as
// a single space, and delimiters inside values are written as escape words.

#include <QString>

namespace vireo {

// Field n (from 1) of text; runs of delimiters count as one and leading ones are skipped.
// Gives the empty text when there are fewer than n fields, or for n <= 0.
QString ExtraitMot(const QString& text, int n, QChar delimiter);

// Number of fields the delimiter would give, empty ones included: 0 for the empty text.
int CompteMots(const QString& text, QChar delimiter);

// Paths are POSIX paths, where "\" is an ordinary file-name character. Only a Windows network
// path ("\\server\share\clip.avi") splits at "\" as well as at "/".
bool isNetworkPath(const QString& path);
// Whether c separates the components of this path.
bool isSeparatorIn(const QString& path, QChar c);

// Folder that holds the last component of a path, without a trailing separator; a file directly
// under "/" lies in "/". A drive letter ("C:") is kept as the folder.
QString ReductionChemin(const QString& path);

// The real last component of a path; empty for a folder path that ends with a separator.
QString fileNameOf(const QString& path);

// The extension of the path's file name: its last "." and what follows, as written. Empty when
// the name has no "." after its first character (".profile" has none); folders never count.
QString extensionOf(const QString& path);
// Whether the file name's extension is this one (".avi"), compared without regard to case.
bool hasExtension(const QString& path, QLatin1String extension);
// The path with its file name's extension replaced by this one (added when there is none; an
// empty one removes it). Folders are left as they are.
QString withExtension(const QString& path, const QString& extension);

// Whether two paths name one file: the same file once both exist (whatever links or mounts
// lead to it), else the same absolute path.
bool isSameFile(const QString& a, const QString& b);

// Escape words for delimiters inside stored values.
inline constexpr char kCommaWord[] = "_comma_";
inline constexpr char kSemicolonWord[] = "_ptvirg_";
inline constexpr char kMinusWord[] = "_minus_";

// A path inside a task record: "," and ";" become escape words.
QString escapePath(const QString& path);
QString unescapePath(const QString& stored);
// An encoder option text inside a task record (subtitle option, crop text): "-" as well.
QString escapeOption(const QString& option);
QString unescapeOption(const QString& stored);

// A path survives a task record unchanged only when it holds no line break and none of the
// escape words themselves (there is no escape for those).
bool isStorableInRecord(const QString& path);

} // namespace vireo
