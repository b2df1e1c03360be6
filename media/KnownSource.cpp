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
    static const DemuxCalls calls{.logSetLevel = [](int) {},
                                  .dictSet = &av_dict_set,
                                  .dictGet = &av_dict_get,
                                  .dictFree = &av_dict_free,
                                  .allocContext = &avformat_alloc_context,
                                  .openInput = &avformat_open_input,
                                  .findStreamInfo = &avformat_find_stream_info,
                                  .closeInput = &avformat_close_input,
                                  .streamSideData = &av_stream_get_side_data,
                                  .displayRotation = &av_display_rotation_get,
                                  .fourccText = &av_fourcc_make_string,
                                  .mediaTypeName = &av_get_media_type_string,
                                  .codecDescriptor = &avcodec_descriptor_get,
                                  .seekFrame = &av_seek_frame,
                                  .readFrame = &av_read_frame,
                                  .packetAlloc = &av_packet_alloc,
                                  .packetFree = &av_packet_free,
                                  .packetUnref = &av_packet_unref};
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
