/*
 * Reads a title information file into lines, from which the accessors pick values by line number
 * or section header on each call.
 */
#include "media/DvdTitleInfo.h"

#include "media/ChapterLine.h"
#include "vocabulary/FieldHelpers.h"

#include <QFile>

namespace vireo {

namespace {
// n counts from 1, as in the file's description; a missing line gives an empty string, so a short
// file yields empty values.
QString lineNumber(const QStringList& lines, int n) {
    return lines.value(n - 1);
}
} // namespace

QString DvdTitleInfo::name() const {
    return lineNumber(lines, 5).remove(QStringLiteral("Name: "));
}

QString DvdTitleInfo::frames() const {
    return lineNumber(lines, 7).remove(QStringLiteral("Frames: "));
}

QStringList DvdTitleInfo::chapterLines() const {
    QStringList chapters;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != QLatin1String("Chap#=Second"))
            continue;
        // The section ends at the first line without "Chapter". "Chapter 2=300" gives start 300
        // and title "Chapter 2".
        for (qsizetype k = i + 1; k < lines.size() && lines[k].contains(QLatin1String("Chapter"));
             ++k)
            chapters << chapterLine(ExtraitMot(lines[k], 2, u'='), ExtraitMot(lines[k], 1, u'='));
    }
    return chapters;
}

DvdTitleInfo readDvdTitleInfo(const QString& path) {
    DvdTitleInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    for (QByteArray line : file.readAll().split('\n')) {
        // A carriage return left by CRLF would make the exact comparison with the section header
        // fail.
        if (line.endsWith('\r'))
            line.chop(1);
        info.lines << QString::fromLocal8Bit(line);
    }
    return info;
}

} // namespace vireo
