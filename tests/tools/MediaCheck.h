#pragma once
// Clips made with ffmpeg and what ffprobe finds in a file, for the tests that encode for real.

#include "tests/helpers/TestProcess.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>

namespace vireo::test {

inline QByteArray runForOutput(const QString& program, const QStringList& args,
                               int* exitCode = nullptr) {
    TestProcess process;
    process.start(program, args);
    process.finishWithin(120000);
    if (exitCode)
        *exitCode = process.result();
    return process.readAllStandardOutput();
}

// ffmpeg -v error -y ARGS; true when it wrote the file.
inline bool makeClip(const QStringList& args) {
    int exitCode = -1;
    runForOutput(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                     args,
                 &exitCode);
    return exitCode == 0;
}

// The first stream of a kind ("v" or "a"): ffprobe's fields by name, empty when there is none.
inline QMap<QByteArray, QByteArray> probeStream(const QString& path, const char* kind,
                                                const char* fields, bool countFrames = false) {
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-select_streams"),
                     QStringLiteral("%1:0").arg(QLatin1String(kind)),
                     QStringLiteral("-show_entries"),
                     QStringLiteral("stream=%1").arg(QLatin1String(fields)),
                     QStringLiteral("-of"),
                     QStringLiteral("default=noprint_wrappers=1")};
    if (countFrames)
        args << QStringLiteral("-count_frames");
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray& line :
         runForOutput(QStringLiteral("ffprobe"), args << path).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    return values;
}

struct VideoFacts {
    QByteArray codec, fourCC;
    int width = 0, height = 0;
    int frames = 0; // frames that decode; empty "repeat" frames do not count
};

inline VideoFacts probeVideo(const QString& path) {
    const auto v =
        probeStream(path, "v", "codec_name,codec_tag_string,width,height,nb_read_frames", true);
    return {v.value("codec_name"), v.value("codec_tag_string"), v.value("width").toInt(),
            v.value("height").toInt(), v.value("nb_read_frames").toInt()};
}

struct AudioFacts {
    QByteArray codec; // empty when the file has no audio
    int rate = 0, channels = 0;
};

inline AudioFacts probeAudio(const QString& path) {
    const auto a = probeStream(path, "a", "codec_name,sample_rate,channels");
    return {a.value("codec_name"), a.value("sample_rate").toInt(), a.value("channels").toInt()};
}

// The frequency of a pure tone in the first audio stream, from the zero crossings of its PCM.
inline int toneFrequency(const QString& path) {
    const QByteArray pcm =
        runForOutput(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                      QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ac"),
                      QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("8000"),
                      QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    const qsizetype samples = pcm.size() / 2;
    if (samples < 8000)
        return 0;
    int crossings = 0;
    std::int16_t previous = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        std::int16_t sample;
        std::memcpy(&sample, pcm.constData() + 2 * i, 2);
        if (i > 0 && (sample < 0) != (previous < 0))
            ++crossings;
        previous = sample;
    }
    return int(crossings / 2.0 / (double(samples) / 8000.0) + 0.5);
}

} // namespace vireo::test
