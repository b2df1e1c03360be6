/*
 * Works out output names as text alone, without looking at the disk. One path rewrites the
 * extensions inside an existing path and keeps its folder; the other strips them from the source's
 * name and joins the result to a given folder. Both match an extension anywhere in the file name,
 * not just at its end.
 */
#include "media/OutputNaming.h"

#include "pipeline/FieldHelpers.h"

#include <array>

namespace vireo {

namespace {

// Order matters in all three lists: an extension must come before any shorter one it begins with.
// With ".rm" ahead of ".rmvb", "film.rmvb" would keep a stray "vb".
constexpr std::array kListA{".avi", ".mpg", ".asf", ".mpeg", ".ty", ".mov",  ".rmvb",
                            ".rm",  ".swf", ".ram", ".mkv",  ".dv", ".m1v",  ".m2v",
                            ".mpe", ".mp4", ".rv9", ".dat",  ".qt", ".divx", ".vob"};
constexpr std::array kListB{".avi", ".divx", ".mpg", ".ty",  ".rmvb", ".rm",   ".swf",
                            ".ram", ".mkv",  ".dv",  ".m1v", ".m2v",  ".mpeg", ".mpe",
                            ".mp4", ".rv9",  ".dat", ".mov", ".qt",   ".vob",  ".ogm"};
constexpr std::array kListC{".avi", ".divx", ".mpg", ".mpeg", ".ty",  ".rmvb", ".rm",
                            ".swf", ".ram",  ".mkv", ".dv",   ".m1v", ".m2v",  ".mpe",
                            ".mp4", ".rv9",  ".dat", ".mov",  ".qt",  ".ogm"};

// The replacements touch the file name only: a folder named like "films.avi" or "rips.dv" must
// not send the output to a folder that does not exist.
struct SplitPath {
    QString folderPart; // up to and including the last separator
    QString name;
};

SplitPath splitPath(const QString& path) {
    // Joining the two parts gives the path back only because the name is taken as the path's tail.
    const QString name = fileNameOf(path);
    return {path.left(path.size() - name.size()), name};
}

} // namespace

std::span<const char* const> namingRuleExtensions() {
    return kListA;
}

std::span<const char* const> sourceChoiceExtensions() {
    return kListB;
}

std::span<const char* const> outputChoiceExtensions() {
    return kListC;
}

QString proposeOutputName(const QString& source, const QString& output,
                          const QString& shortDevice) {
    const QString ogmMark = u'_' + shortDevice + QStringLiteral(".ogm");
    SplitPath t = splitPath(output.isEmpty() ? source : output);
    if (output.isEmpty())
        t.name.replace(QLatin1String(".ogm"), ogmMark, Qt::CaseInsensitive);
    // The inserted ".ogm" ending matches nothing in list A, so later passes leave it alone. With
    // device "X", "film.mkv" becomes "film_X.ogm" here and "film_X.avi" below.
    for (const char* extension : kListA)
        t.name.replace(QLatin1String(extension), ogmMark, Qt::CaseInsensitive);
    t.name.replace(ogmMark, u'_' + shortDevice + QStringLiteral(".avi"), Qt::CaseInsensitive);
    return t.folderPart + t.name;
}

QString outputInFolder(const QString& folder, const QString& source, const QString& shortDevice,
                       std::span<const char* const> extensions) {
    // An extension outside the given list stays in the name: under list C, "film.vob" gives
    // "film.vob_X.avi".
    QString name = fileNameOf(source);
    for (const char* extension : extensions)
        name.remove(QLatin1String(extension), Qt::CaseInsensitive);
    return joinPath(folder, name + u'_' + shortDevice + QStringLiteral(".avi"));
}

QString joinPath(const QString& folder, const QString& fileName) {
    // An empty folder gives the bare name, since a leading slash would point at the root.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + fileName;
    return folder + u'/' + fileName;
}

} // namespace vireo
