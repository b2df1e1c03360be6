/*
 * Copies the results of the DVD steps into the probe record, overwriting what the probe put there.
 * The size of 720 x 576 set for a failed probe gives way to the listing's when applyDvdListing
 * runs afterwards and has a video line.
 */
#include "task/DvdTitleRecord.h"

#include <algorithm>
#include <cstdint>

namespace vireo {

bool applyDvdProbeStatus(EnumVid& record) {
    const QString& marker = record.dsMediaVideoMajorType;
    if (marker != QLatin1String(kProbeError) && marker != QLatin1String(kFileNotFound))
        return true;
    record.dsMediaVideoWidth = QStringLiteral("720");
    record.dsMediaVideoHeight = QStringLiteral("576");
    return false;
}

void applyDvdListing(const DvdTitleAnalysis& analysis, EnumVid& record) {
    if (!analysis.listingRead)
        return;
    const DvdTitleListing& listing = analysis.listing;
    // Clamped before the cast, because a value beyond 32 bits would not survive the narrowing.
    record.dsMediaDuration = qint32(std::clamp<qint64>(listing.durationSeconds, 0, INT32_MAX));
    // Without a video line, the compressor and size already in the record stay.
    if (listing.hasVideo) {
        record.dsMediaVideoComp = listing.videoComp;
        record.dsMediaVideoWidth = listing.videoWidth;
        record.dsMediaVideoHeight = listing.videoHeight;
    }
}

void applyDvdAudioChoice(const DvdAudioChoice& choice, EnumVid& record) {
    record.dsMediaAudioStreams = choice.audioStreams;
    record.dsMediaAudioFormatTag = choice.formatTag;
    record.dsMediaAudioChannels = choice.channels;
}

} // namespace vireo
