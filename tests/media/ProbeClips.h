#pragma once
// Small clips for the probe tests, made with ffmpeg on first use in a folder that lives as long
// as the test program.

#include "tests/helpers/TestProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vireo::test {

struct ClipRecipe {
    const char* name;
    QStringList ffmpegArgs; // everything between "-y" and the output file
};

inline const QList<ClipRecipe>& probeClipRecipes() {
    static const QList<ClipRecipe> recipes = {
        // MPEG-4 stamped DX50 with 128 kbit/s MP3 (16000 bytes per second), NTSC frame rate.
        {"mpeg4-mp3.avi", {"-f",   "lavfi",      "-i",    "testsrc=size=160x120:rate=30000/1001",
                           "-f",   "lavfi",      "-i",    "sine=sample_rate=44100",
                           "-t",   "2.5",        "-ac",   "2",
                           "-c:v", "mpeg4",      "-vtag", "DX50",
                           "-c:a", "libmp3lame", "-b:a",  "128k"}},
        // The audio (second stream) outlasts the 2-second picture.
        {"h264-aac.mp4",
         {"-f",   "lavfi",   "-t",      "2",         "-i",   "testsrc=size=320x240:rate=25",
          "-f",   "lavfi",   "-t",      "3.6",       "-i",   "sine=sample_rate=48000",
          "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
          "-b:a", "96k"}},
        // The MP2 audio (second stream) ends half a second before the picture.
        {"mpeg2.mpg", {"-f",   "lavfi",      "-t",   "3",   "-i",   "testsrc=size=320x240:rate=25",
                       "-f",   "lavfi",      "-t",   "2.5", "-i",   "sine=sample_rate=48000",
                       "-c:v", "mpeg2video", "-c:a", "mp2", "-b:a", "128k",
                       "-f",   "vob"}},
        {"pal.dv",
         {"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25", "-f", "lavfi", "-i",
          "sine=sample_rate=48000", "-t", "2", "-target", "pal-dv"}},
        // Two audio streams; the last is 32 kbit/s mono MP3 (4000 bytes per second).
        {"two-audio.mkv", {"-f",     "lavfi",     "-i",      "testsrc=size=160x120:rate=25",
                           "-f",     "lavfi",     "-i",      "sine=sample_rate=44100",
                           "-f",     "lavfi",     "-i",      "sine=frequency=880:sample_rate=22050",
                           "-t",     "3",         "-map",    "0",
                           "-map",   "1",         "-map",    "2",
                           "-c:v",   "libx264",   "-preset", "ultrafast",
                           "-c:a:0", "libvorbis", "-c:a:1",  "libmp3lame",
                           "-b:a:1", "32k"}},
        // H.264 in MPEG-TS, whose codec tag is the stream type (27), not a FourCC.
        {"h264.ts",
         {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "2", "-c:v", "libx264",
          "-preset", "ultrafast", "-f", "mpegts"}},
        // Uncompressed RGB: compression code 0.
        {"rgb24.avi",
         {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "1", "-c:v", "rawvideo",
          "-pix_fmt", "bgr24"}},
        // 8-bit mono PCM: block alignment 1.
        {"u8-mono.wav",
         {"-f", "lavfi", "-i", "sine=sample_rate=8000", "-t", "1", "-c:a", "pcm_u8"}},
    };
    return recipes;
}

inline QString probeClipFolder() {
    static QTemporaryDir folder;
    return folder.path();
}

// The path of the named clip; empty when ffmpeg could not make it.
inline QString probeClip(const QString& name) {
    static QHash<QString, QString> made;
    if (made.contains(name))
        return made.value(name);
    const QString path = QDir(probeClipFolder()).filePath(name);
    for (const ClipRecipe& recipe : probeClipRecipes()) {
        if (name != QLatin1String(recipe.name))
            continue;
        TestProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{"-v", "error", "-y"} + recipe.ffmpegArgs + QStringList{path});
        ffmpeg.finishWithin(120000);
    }
    made.insert(name, QFileInfo(path).size() > 0 ? path : QString());
    return made.value(name);
}

} // namespace vireo::test
