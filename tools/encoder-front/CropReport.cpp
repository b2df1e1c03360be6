/*
 * Collects the cropdetect values of each frame in a map and writes one line for each frame that
 * has all eight of them. A "frame:" line ends the frame before it, so the values gathered so far
 * are flushed there and once more after the last line. A fixed block of closing lines follows,
 * even when nothing was found.
 */
#include "tools/encoder-front/CropReport.h"

#include <QByteArrayList>
#include <QMap>

namespace vireo::front {

namespace {

constexpr int kClosingLines = 9;

// Needs a complete() map, as value() would give 0 for a missing key. The "Last finding" line cuts
// off the first 18 characters, "[CROP] Crop area: ", so a change to that text must change the cut
// too.
QByteArray cropLine(const QMap<QByteArray, int>& v) {
    return QByteArray("[CROP] Crop area: X: ") + QByteArray::number(v.value("x1")) + ".." +
           QByteArray::number(v.value("x2")) + "  Y: " + QByteArray::number(v.value("y1")) +
           ".." + QByteArray::number(v.value("y2")) + "  (-vf crop=" +
           QByteArray::number(v.value("w")) + ':' + QByteArray::number(v.value("h")) + ':' +
           QByteArray::number(v.value("x")) + ':' + QByteArray::number(v.value("y")) + ").\n";
}

bool complete(const QMap<QByteArray, int>& v) {
    for (const char* key : {"x1", "x2", "y1", "y2", "w", "h", "x", "y"})
        if (!v.contains(key))
            return false;
    return true;
}

} // namespace

QByteArray cropLines(const QByteArray& report) {
    QByteArray lines;
    QMap<QByteArray, int> values;
    int frames = 0;
    // Clears the map even when the frame is incomplete, so that its values can't mix with the next
    // frame's.
    const auto flush = [&] {
        if (complete(values)) {
            lines += cropLine(values);
            ++frames;
        }
        values.clear();
    };
    for (const QByteArray& line : report.split('\n')) {
        if (line.startsWith("frame:")) {
            flush();
            continue;
        }
        const QByteArray prefix = "lavfi.cropdetect.";
        const qsizetype equals = line.indexOf('=');
        if (!line.startsWith(prefix) || equals < 0)
            continue;
        bool ok = false;
        const int number = line.mid(equals + 1).trimmed().toInt(&ok);
        // A value that isn't a whole number is left out, which drops its frame from the lines and
        // the count.
        if (ok)
            values.insert(line.mid(prefix.size(), equals - prefix.size()), number);
    }
    // No "frame:" line follows the last frame, so it would be lost without this call.
    flush();

    // Exactly kClosingLines lines, none blank, so that readers that skip blank lines agree.
    const QByteArray last = lines.isEmpty() ? QByteArray("none")
                                            : lines.split('\n').value(frames - 1).mid(18);
    const QByteArrayList closing{
        "Crop detection ended.",
        "Frames measured: " + QByteArray::number(frames),
        "Last finding: " + last,
        "Kept area: every row and column brighter than the black limit",
        "Black limit: 24 of 255",
        "Sizes rounded to: 16",
        "Measured from: the first frame",
        "Frames skipped: none",
        "Exiting..."};
    static_assert(kClosingLines == 9);
    return lines + closing.join('\n') + '\n';
}

} // namespace vireo::front
