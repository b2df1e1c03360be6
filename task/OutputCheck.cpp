#include "task/OutputCheck.h"

#include "media/KnownSource.h"
#include "media/MediaDetails.h"
#include "media/StreamDurations.h"

#include <QFileInfo>
#include <algorithm>

namespace vireo {

namespace {

QString secondsText(double seconds) {
    return QString::number(seconds, 'f', 1);
}

struct Expected {
    std::optional<double> length;  // nothing when it cannot be known (a DVD title)
    std::optional<double> picture; // how long the picture lasts within it
    bool sound = true;             // false when the source has none
};

// A picture may end a little before the sound, in a source as in its output: only one that
// stops this much short of its length is a film that broke off.
double pictureMargin(double length) {
    return std::max(2.0, length * 0.1);
}

// What the output should hold: the source's length, or the cut's within it.
Expected expectedOf(const TaskRecord& task) {
    if (task.isDvd())
        return {};
    // Read when the task started (the same facts the encoder was given), unless the file changed.
    const std::optional<KnownSource> source = knownSource(task.sourcePath());
    if (!source)
        return {};
    Expected expected;
    expected.sound = !source->facts.audioStreams().empty();
    const double sourceLength = source->facts.promisedDuration();
    if (sourceLength <= 0)
        return expected;
    double length = sourceLength;
    bool startOk = false, lengthOk = false;
    const double cutStart = task.cutStart().trimmed().toDouble(&startOk);
    const double cutLength = task.cutLength().trimmed().toDouble(&lengthOk);
    const bool cut = startOk && lengthOk && cutStart >= 0 && cutLength > 0;
    if (cut)
        length = std::min(cutLength, std::max(0.0, sourceLength - cutStart));
    expected.length = length;
    // The source's own word for its picture's length, where it gives one (an MP4's track, an
    // AVI's frame count); else the picture is expected to last as long as the file.
    expected.picture = length;
    if (const double pictureLength = source->facts.pictureLength(); pictureLength > 0)
        expected.picture = std::clamp(pictureLength - (cut ? cutStart : 0), 0.0, length);
    return expected;
}

} // namespace

std::optional<QString> outputProblem(const QString& output, const TaskRecord& task,
                                     bool withSound) {
    const QFileInfo file(output);
    if (!file.isFile())
        return QStringLiteral("not written");
    if (file.size() == 0)
        return QStringLiteral("the file is empty");
    const MediaLibrariesSilenced quiet;
    const StreamDurations written = readStreamDurations(output, true);
    if (!written.readable)
        return QStringLiteral("the file cannot be read back");
    if (!written.hasVideo || written.videoFrames == 0)
        return QStringLiteral("the file holds no picture");
    const Expected expected = expectedOf(task);
    if (withSound && expected.sound && !written.hasAudio)
        return QStringLiteral("the file holds no sound");
    if (expected.length && written.file + kLengthTolerance < *expected.length)
        return QStringLiteral("cut short: %1 s of %2 s")
            .arg(secondsText(written.file), secondsText(*expected.length));
    // A source whose picture cannot be decoded past its start still has all its sound: the
    // file is long enough, but shows a still picture.
    if (expected.picture && written.video + pictureMargin(*expected.picture) < *expected.picture)
        return QStringLiteral("the picture stops at %1 s of %2 s")
            .arg(secondsText(written.video), secondsText(*expected.picture));
    return std::nullopt;
}

} // namespace vireo
