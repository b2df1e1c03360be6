#pragma once
// Decodes the pictures of a video file (or of one JPEG picture) one after another, for the
// players of the dialogs. Video only: the dialogs' players are mute. Not tied to any thread, but
// one decoder is used from one thread at a time.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace vireo {

// One picture as 32-bit pixels 0xffRRGGBB, rows of width × 4 bytes, and its time in the file.
struct DecodedFrame {
    int width = 0;
    int height = 0;
    QByteArray pixels;
    double seconds = 0;
};

class FrameDecoder {
  public:
    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Opens the file's first video stream; the reason in one sentence when it cannot.
    std::optional<QString> open(const QString& path);
    void close();
    bool isOpen() const;

    // Length in seconds; 0 for a still picture or when the file does not say.
    double durationSeconds() const;

    // The next picture; nothing at the end of the file or on a damaged one.
    std::optional<DecodedFrame> next();

    // Goes to the picture shown at that time (the last one that starts at or before it) and
    // returns it: decoding starts at the key picture before and runs up to the time.
    std::optional<DecodedFrame> seek(double seconds);

  private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace vireo
