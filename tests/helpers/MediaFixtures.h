#pragma once
// Clips made at test time with ffmpeg, and what ffprobe reads back from an output.

#include "tests/helpers/TestProcess.h"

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
