/*
 * Sorts the lines of a title listing into audio and subtitle lists, a summed duration and the
 * picture's properties. Each line goes to the first marker it holds, and lines without a marker
 * are skipped. The caller's listing is added to, not reset, so durations and lists build up across
 * calls.
 */
#include "media/DvdTitleListing.h"

#include "vocabulary/FieldHelpers.h"

namespace vireo {

namespace {

const QLatin1String kAudio("Audio: "), kDuration("Duration: "), kVideo("Video: "),
    kSubtitle("Subtitle: ");

// No title lasts longer; a larger figure comes from a damaged listing, and would overflow.
constexpr qint64 kLongestSeconds = qint64(1) << 40;

// Words 2, 3 and 4 at ":" are hours, minutes and seconds; word 1 names what lasts that long.
bool addDuration(const QString& text, qint64& seconds) {
    // Words 1, 02 and 03 give 3600 + 120 + 3 = 3723 seconds.
    qint64 total = 0;
    for (int word = 2, factor = 3600; word <= 4; ++word, factor /= 60) {
        bool ok = false;
        const qint64 value = ExtraitMot(text, word, u':').toLongLong(&ok);
        // Checked against the limit divided by the factor before multiplying, so the product
        // cannot overflow.
        if (!ok || value < 0 || value > kLongestSeconds / factor)
            return false;
        total += value * factor;
    }
    // Compared by subtraction, before adding; on failure the caller's sum is unchanged.
    if (total > kLongestSeconds - seconds)
        return false;
    seconds += total;
    return true;
}

} // namespace

QString readTitleListing(const QStringList& lines, DvdTitleListing& listing) {
    for (const QString& line : lines) {
        if (line.contains(kAudio)) {
            // "DTS" anywhere in the line drops it, the description included.
            if (!line.contains(QLatin1String("DTS")))
                listing.audioLines << QString(line).remove(kAudio);
        } else if (line.contains(kDuration)) {
            if (!addDuration(QString(line).remove(kDuration), listing.durationSeconds))
                return QStringLiteral("The title listing gives a duration that is not a time: ") +
                       line;
            // Set apart from the sum, so a title of zero seconds differs from a listing without a
            // duration.
            listing.hasDuration = true;
        } else if (line.contains(kVideo)) {
            const QString words = QString(line).remove(kVideo);
            listing.hasVideo = true;
            listing.videoComp = ExtraitMot(words, 1, u',');
            listing.videoWidth = ExtraitMot(words, 2, u',');
            listing.videoHeight = ExtraitMot(words, 3, u',');
            // Any fourth word but exactly "NTSC" counts as 25 frames a second, a missing one too.
            listing.frameRate = ExtraitMot(words, 4, u',') == QLatin1String("NTSC")
                                    ? QStringLiteral("23.976")
                                    : QStringLiteral("25.000");
        } else if (line.contains(kSubtitle)) {
            listing.subtitleLines << QString(line).remove(kSubtitle);
        }
    }
    // An empty message means that the whole listing was read.
    return {};
}

} // namespace vireo
