#include "tools/encoder-front/SourceFacts.h"

#include "tools/encoder-front/LoadedDemuxCalls.h"
#include "vocabulary/facts/FactsHandOver.h"
#include "vocabulary/facts/SourceFactsReader.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace vireo::front {

ProbedSource probeSource(const QByteArray& path) {
    const QString name = QString::fromLocal8Bit(path);
    if (!QFileInfo::exists(name))
        return {std::nullopt, QStringLiteral("\"%1\" cannot be found.").arg(name)};
    // Said as such: FFmpeg would only find no file it knows.
    if (QFileInfo(name).isDir())
        return {std::nullopt, QStringLiteral("\"%1\" is a folder, not a video file.").arg(name)};
    if (::access(path.constData(), R_OK) != 0 && errno == EACCES)
        return {std::nullopt, QStringLiteral("Cannot read \"%1\": permission denied.").arg(name)};
    // The front runs in the working directory, where Vireo left what it read of the task's source.
    if (std::optional<SourceFacts> handed = handedOverFacts(QDir::currentPath(), name))
        return {std::move(handed), {}};
    const LoadedDemuxCalls ffmpeg = loadDemuxCalls();
    if (!ffmpeg.calls)
        return {std::nullopt, ffmpeg.error};
    std::optional<SourceFacts> facts = readSourceFacts(*ffmpeg.calls, path);
    if (!facts)
        return {std::nullopt, QStringLiteral("Cannot read \"%1\": not a video or sound file "
                                             "FFmpeg knows, or damaged.")
                                  .arg(name)};
    return {std::move(facts), {}};
}

} // namespace vireo::front
