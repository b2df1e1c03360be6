#pragma once
// Why ffmpeg gave up, in its own words. Each ffmpeg the front starts also writes its errors to a
// small report file of its own (FFmpeg's FFREPORT); when the encoding fails, the last error
// that is not an echo of another process's end becomes part of the failure's sentence, so the
// user reads "bitrate too low for this video" instead of only "see the log". The last, because
// ffmpeg also reports errors it goes on after (a damaged picture, a rate buffer underflow).

#include <QByteArray>
#include <QString>

namespace vireo::front {

// The FFREPORT environment entry that has ffmpeg write its errors, and only them, to path.
QByteArray engineReportEnvironment(const QByteArray& path);

// The last error in a report's text that says something of its own, without the
// "[mpeg4 @ 0x...] " source prefix; empty when the report holds none.
QString engineReason(const QByteArray& report);

} // namespace vireo::front
