#pragma once
// Clips made at test time with ffmpeg, and what ffprobe reads back from an output.

#include "tests/helpers/TestProcess.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cmath>
#include <optional>
#include <vector>

namespace vireo::test {

// Runs ffmpeg quietly with the arguments; true when it wrote the file.
inline bool ffmpeg(const QStringList& args) {
    TestProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-loglevel", "error", "-y"} + args);
    return p.finishWithin(120000) && p.result() == 0;
}

// A test picture with a tone: size like "640x480", seconds, tone in Hz.
inline QStringList testSource(const QString& size, int seconds, int tone, int rate = 25) {
    return {"-f",
            "lavfi",
            "-i",
            QStringLiteral("testsrc=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(seconds),
            "-f",
            "lavfi",
            "-i",
            QStringLiteral("sine=frequency=%1:duration=%2").arg(tone).arg(seconds)};
}

// An MPEG-TS recording of SECONDS whose picture is noise past its first tenth, as a damaged
// broadcast gives: its sound, and so the file's length, stay whole.
inline bool makeRecordingWhosePictureStops(const QString& path, int seconds) {
    if (!ffmpeg(testSource("320x240", seconds, 440) +
                QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts", path}))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray packets = file.readAll();
    quint32 noise = 1;
    // ffmpeg gives the first stream, the picture, the packet identifier 0x100.
    for (qsizetype at = packets.size() / 10 / 188 * 188; at + 188 <= packets.size(); at += 188)
        if (packets[at] == 0x47 &&
            ((quint8(packets[at + 1]) & 0x1f) << 8 | quint8(packets[at + 2])) == 0x100)
            for (qsizetype i = at + 4; i < at + 188; ++i)
                packets[i] = char((noise = noise * 1103515245 + 12345) >> 16);
    return file.seek(0) && file.write(packets) == packets.size();
}

struct StreamInfo {
    QString type, codec, tag;
    int width = 0, height = 0, sampleRate = 0, channels = 0;
    qint64 packets = 0;
    double duration = 0;
};

// The streams of a file as ffprobe counts them (packets are read, not taken from the header).
inline std::vector<StreamInfo> probeStreams(const QString& path) {
    TestProcess p;
    p.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_packets", "-show_entries",
                                        "stream=codec_type,codec_name,codec_tag_string,width,"
                                        "height,sample_rate,channels,nb_read_packets:"
                                        "format=duration",
                                        "-of", "compact=nokey=0", path});
    p.finishWithin(60000);
    std::vector<StreamInfo> streams;
    double duration = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        QVariantMap fields;
        for (const QString& part : line.split('|')) {
            const qsizetype eq = part.indexOf('=');
            if (eq > 0)
                fields[part.left(eq)] = part.mid(eq + 1);
        }
        if (line.startsWith("format"))
            duration = fields["duration"].toDouble();
        if (!line.startsWith("stream"))
            continue;
        StreamInfo s;
        s.type = fields["codec_type"].toString();
        s.codec = fields["codec_name"].toString();
        s.tag = fields["codec_tag_string"].toString();
        s.width = fields["width"].toInt();
        s.height = fields["height"].toInt();
        s.sampleRate = fields["sample_rate"].toInt();
        s.channels = fields["channels"].toInt();
        s.packets = fields["nb_read_packets"].toLongLong();
        streams.push_back(s);
    }
    for (StreamInfo& s : streams)
        s.duration = duration;
    return streams;
}

inline std::optional<StreamInfo> streamOf(const std::vector<StreamInfo>& streams,
                                          const QString& type) {
    for (const StreamInfo& s : streams)
        if (s.type == type)
            return s;
    return std::nullopt;
}

// The dominant frequency of a file's first audio stream, from zero crossings of its samples.
inline double toneOf(const QString& path) {
    TestProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-i", path, "-map", "0:a:0", "-ac",
                                       "1", "-ar", "22050", "-f", "s16le", "-"});
    p.finishWithin(60000);
    const QByteArray pcm = p.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    qsizetype crossings = 0;
    for (qsizetype i = 1; i < count; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    return count ? crossings / 2.0 / (double(count) / 22050.0) : 0;
}

} // namespace vireo::test
