/*
 * Converts a conversion task to and from one line of list text. Three separators nest: commas part
 * the fields, dashes the encoder values, and semicolons the pieces of a DVD source, which is also
 * how a DVD task is told from a plain one. The make functions escape paths and options before
 * joining them, and a reader has to unescape them. parse() checks nothing; isTaskRecord() is the
 * test for a line of unknown content.
 */
#include "pipeline/TaskRecord.h"

#include "vocabulary/FieldHelpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace vireo {

namespace {
constexpr int kPlainValueCount = 15;
constexpr int kDvdValueCount = 10;

int countFields(const QString& text, QChar delimiter) {
    int n = 0;
    // Counting stops at the first empty result, so fields beyond it are not seen.
    while (!ExtraitMot(text, n + 1, delimiter).isEmpty())
        ++n;
    return n;
}

bool isWholeNumber(const QString& text) {
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}
} // namespace

TaskRecord TaskRecord::parse(const QString& line) {
    TaskRecord r;
    r.source = ExtraitMot(line, 1, u',');
    r.output = ExtraitMot(line, 2, u',');
    r.values = ExtraitMot(line, 3, u',');
    r.size = ExtraitMot(line, 4, u',');
    r.brightness = ExtraitMot(line, 5, u',');
    r.endPercent = ExtraitMot(line, 6, u',');
    return r;
}

QString TaskRecord::firstFiveFields() const {
    return QStringList{source, output, values, size, brightness}.join(u',');
}

QString TaskRecord::toLine() const {
    return endPercent.isEmpty() ? firstFiveFields() : firstFiveFields() + u',' + endPercent;
}

bool TaskRecord::isTaskRecord(const QString& line) {
    if (countFields(line, u',') < 5 || countFields(line, u',') > 6)
        return false;
    const TaskRecord r = parse(line);
    static const QRegularExpression sizePattern(QStringLiteral("^\\d+[xX]\\d+$"));
    if (!sizePattern.match(r.size).hasMatch() || !isWholeNumber(r.brightness))
        return false;
    if (!r.endPercent.isEmpty() && !isWholeNumber(r.endPercent))
        return false;
    // A source taken for a DVD title has to pass the DVD test and does not fall back to the plain
    // one. A part count that is no number reads as 0 and fails.
    if (r.isDvd())
        return countFields(r.source, u';') == 3 && r.vobCount() >= 1 &&
               countFields(r.values, u'-') == kDvdValueCount;
    return countFields(r.values, u'-') == kPlainValueCount;
}

bool TaskRecord::isDvd() const {
    return CompteMots(source, u';') >= 2;
}

QString TaskRecord::value(int subField) const {
    return ExtraitMot(values, subField, u'-');
}

QString TaskRecord::audioStream() const {
    // A DVD title carries its audio stream in the source, not among its values.
    return isDvd() ? ExtraitMot(source, 2, u';') : value(9);
}

int TaskRecord::vobCount() const {
    return ExtraitMot(source, 1, u';').toInt();
}

QString TaskRecord::titleBase() const {
    return ExtraitMot(source, 3, u';');
}

QString TaskRecord::sourcePath() const {
    return unescapePath(source);
}

QString TaskRecord::outputPath() const {
    return unescapePath(output);
}

QString orSpace(const QString& value) {
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

static QString joinValues(const QStringList& parts) {
    QStringList filled;
    // A blank holds the place of an empty value, so the values after it keep their positions.
    for (const QString& p : parts)
        filled << orSpace(p);
    return filled.join(u'-');
}

static TaskRecord withCommonFields(const QString& output, const TaskValues& v) {
    TaskRecord r;
    r.output = escapePath(output);
    r.size = v.size;
    r.brightness = v.brightness;
    return r;
}

TaskRecord makePlainRecord(const QString& sourcePath, const QString& outputPath,
                           const TaskValues& v) {
    TaskRecord r = withCommonFields(outputPath, v);
    r.source = escapePath(sourcePath);
    // The order is the stored format: value(9) has to find the audio stream ninth. Values that do
    // not go through escapeOption() must hold no dash, or they would split in two.
    r.values = joinValues(
        {v.videoQuality, v.sampleRate, v.audioBitrate, escapeOption(v.subtitleOption), v.channels,
         QString::number(v.durationSeconds), v.frameRate, v.fourCC, v.audioStream, v.volume,
         v.colour, escapeOption(v.crop), v.cutStart, v.cutLength, v.contrast});
    return r;
}

TaskRecord makeDvdRecord(const DvdTitle& title, const QString& outputPath, const TaskValues& v) {
    TaskRecord r = withCommonFields(outputPath, v);
    r.source = QStringLiteral("%1;%2;%3")
                   .arg(title.vobCount)
                   .arg(orSpace(title.audioStream), escapePath(title.titleBase));
    // The first six values stand as in a plain record; from the seventh on the positions differ,
    // and there are 10 instead of 15.
    r.values = joinValues(
        {v.videoQuality, v.sampleRate, v.audioBitrate, escapeOption(v.subtitleOption), v.channels,
         QString::number(v.durationSeconds), v.volume, v.colour, escapeOption(v.crop), v.contrast});
    return r;
}

} // namespace vireo
