#include "media/KnownSource.h"

#include "vocabulary/facts/SourceFactsReader.h"

#include <QFile>
#include <QMutex>

namespace vireo {

namespace {

// As long as the probe of a file being added may take.
constexpr auto kReadTimeLimit = std::chrono::seconds(5);

QMutex lastReadMutex;
std::optional<KnownSource> lastRead;

} // namespace

const DemuxCalls& linkedDemuxCalls() {
    // Vireo sets the libraries' log level itself (quiet in the windows, warnings in vireo-cli's
    // verbose mode): the reader leaves it alone here.
    static const DemuxCalls calls{[](int) {},
                                  &av_dict_set,
                                  &av_dict_get,
                                  &av_dict_free,
                                  &avformat_alloc_context,
                                  &avformat_open_input,
                                  &avformat_find_stream_info,
                                  &avformat_close_input,
                                  &av_stream_get_side_data,
                                  &av_display_rotation_get,
                                  &av_fourcc_make_string,
                                  &av_get_media_type_string,
                                  &avcodec_descriptor_get};
    return calls;
}

std::optional<KnownSource> knownSource(const QString& path) {
    const std::optional<FileIdentity> identity = identityOf(path);
    if (!identity)
        return std::nullopt;
    {
        const QMutexLocker lock(&lastReadMutex);
        if (lastRead && lastRead->identity == *identity)
            return lastRead;
    }
    std::optional<SourceFacts> facts = readSourceFacts(
        linkedDemuxCalls(), identity->path, std::chrono::steady_clock::now() + kReadTimeLimit);
    if (!facts)
        return std::nullopt;
    KnownSource known{*identity, std::move(*facts)};
    // Kept only when the file is still the one that was opened.
    if (identityOf(path) == identity)
        rememberKnownSource(known.identity, known.facts);
    return known;
}

void rememberKnownSource(const FileIdentity& identity, const SourceFacts& facts) {
    const QMutexLocker lock(&lastReadMutex);
    lastRead = KnownSource{identity, facts};
}

} // namespace vireo
