#include "task/OutputNaming.h"

#include "vocabulary/FieldHelpers.h"

#include <array>

namespace vireo {

namespace {

template <std::size_t N, std::size_t M>
constexpr std::array<const char*, N + M> joined(const std::array<const char*, N>& first,
                                                const std::array<const char*, M>& second) {
    std::array<const char*, N + M> all{};
    for (std::size_t i = 0; i < N; ++i)
        all[i] = first[i];
    for (std::size_t i = 0; i < M; ++i)
        all[N + i] = second[i];
    return all;
}

// The containers of today's cameras, phones and web players, which the probe reads as well as
// the old ones; sound-only files too, so that they are refused for holding no picture rather
// than named "clip.mp3_S.avi".
constexpr std::array<const char*, 21> kTodaysContainers{
    ".webm", ".m4v", ".mts", ".m2ts", ".ts",  ".3gp", ".3g2", ".flv", ".f4v", ".wmv", ".mxf",
    ".ogv",  ".ogg", ".mka", ".mod",  ".tod", ".vro", ".mp3", ".m4a", ".wma", ".wav"};

constexpr auto kListA =
    joined(std::array<const char*, 21>{".avi", ".mpg", ".asf", ".mpeg", ".ty", ".mov",  ".rmvb",
                                       ".rm",  ".swf", ".ram", ".mkv",  ".dv", ".m1v",  ".m2v",
                                       ".mpe", ".mp4", ".rv9", ".dat",  ".qt", ".divx", ".vob"},
           kTodaysContainers);
// ".asf" is named like the rest in every list, not only in the naming rule's.
constexpr auto kListB = joined(
    std::array<const char*, 22>{".avi", ".divx", ".mpg", ".ty",  ".rmvb", ".rm",  ".swf", ".ram",
                                ".mkv", ".dv",   ".m1v", ".m2v", ".mpeg", ".mpe", ".mp4", ".rv9",
                                ".dat", ".mov",  ".qt",  ".vob", ".ogm",  ".asf"},
    kTodaysContainers);
constexpr auto kListC =
    joined(std::array<const char*, 21>{".avi", ".divx", ".mpg", ".mpeg", ".ty",  ".rmvb", ".rm",
                                       ".swf", ".ram",  ".mkv", ".dv",   ".m1v", ".m2v",  ".mpe",
                                       ".mp4", ".rv9",  ".dat", ".mov",  ".qt",  ".ogm",  ".asf"},
           kTodaysContainers);

// The extension of the file name that is one of the list's, or empty.
QString knownExtension(const QString& path, std::span<const char* const> extensions) {
    for (const char* extension : extensions)
        if (hasExtension(path, QLatin1String(extension)))
            return extensionOf(path);
    return {};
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
    // Only the file name's own extension is replaced: a folder named like "films.avi" or
    // "rips.dv", or a name like "a.avi.mkv", keeps its text.
    const QString T = output.isEmpty() ? source : output;
    const bool named = (output.isEmpty() && hasExtension(T, QLatin1String(".ogm"))) ||
                       !knownExtension(T, kListA).isEmpty();
    return named ? withExtension(T, u'_' + shortDevice + QStringLiteral(".avi")) : T;
}

QString outputInFolder(const QString& folder, const QString& source, const QString& shortDevice,
                       std::span<const char* const> extensions) {
    const QString base = fileNameOf(source).chopped(knownExtension(source, extensions).size());
    return joinPath(folder, base + u'_' + shortDevice + QStringLiteral(".avi"));
}

QString joinPath(const QString& folder, const QString& fileName) {
    if (folder.isEmpty() || isSeparatorIn(folder, folder.back()))
        return folder + fileName;
    return folder + u'/' + fileName;
}

} // namespace vireo
