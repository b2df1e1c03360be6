// What the front takes from ffmpeg's error report for the sentence a failed encoding ends with.

#include "tools/encoder-front/EngineReport.h"

#include <gtest/gtest.h>

using namespace vireo::front;

namespace {

TEST(EngineReason, IsTheLastErrorOfItsOwn) {
    const struct {
        const char* report;
        const char* reason;
    } cases[] = {
        // The cause, then the crash that followed it: nothing after the cause.
        {"Command line:\n/usr/bin/ffmpeg -f nut -i pipe:0 -c:v mpeg4 out.avi\n"
         "[mpeg4 @ 0x5560afb23440] [lavc rc] Error: bitrate too low for this video with these "
         "parameters.\n",
         "bitrate too low for this video with these parameters"},
        // Errors ffmpeg went on after come before the one it stopped at; the pipe's echoes
        // after it say nothing.
        {"Command line:\nffmpeg -i in.mp4 out.avi\n"
         "[h264 @ 0x1] error while decoding MB 3 4\n"
         "file:/tmp/no/such/out.avi: No such file or directory\n"
         "av_interleaved_write_frame(): Broken pipe\nError writing trailer of pipe:1: Broken "
         "pipe\nConversion failed!\n",
         "file:/tmp/no/such/out.avi: No such file or directory"},
        // A command line holding words like "Error" is not read as one.
        {"Command line:\nffmpeg -i \"Error: film.mp4\" out.avi\n", ""},
        {"", ""},
        {"Error writing trailer of pipe:1: Broken pipe\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(engineReason(c.report), QString::fromUtf8(c.reason));
    }
}

TEST(EngineReportEnvironment, EscapesWhatWouldEndTheFileName) {
    EXPECT_EQ(engineReportEnvironment("/home/a:b/it's.txt"),
              "FFREPORT=file=/home/a\\:b/it\\'s.txt:level=16");
}

} // namespace
