#pragma once
// How long each kind of stream of a file lasts, to the frame: what the run checks a written
// output against.

#include <QString>

namespace vireo {

struct StreamDurations {
    bool readable = false;
    bool hasVideo = false, hasAudio = false;
    double video = 0, audio = 0; // seconds; 0 when the stream is missing or has no length
    double file = 0;             // the longest of them, or the container's length

    // Frames the video stream holds, counted from its packets; 0 when unknown.
    long long videoFrames = 0;
};

// With scan, reads every packet of the file (not the pictures) and measures each stream to the
// frame: for the outputs, which are small. Without, takes the container's word for the length.
StreamDurations readStreamDurations(const QString& path, bool scan);

} // namespace vireo
