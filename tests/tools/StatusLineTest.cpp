// MEncoder's status lines: reading their figures and keeping them out of the logs.

#include "tools/encoder-front/StatusLine.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

using namespace vireo::front;

namespace {

TEST(StatusLine, ReadsTheFigures) {
    const auto line = parseStatusLine(
        "Pos:   4.8s    124f (97%) 31.25fps Trem:   2min  13mb  A-V:0.016 [159:31]");
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->seconds, 4.8);
    EXPECT_EQ(line->frames, 124);
    EXPECT_EQ(line->percent, 97);
    EXPECT_DOUBLE_EQ(line->fps, 31.25);
    EXPECT_EQ(line->remainingMinutes, 2);
    EXPECT_EQ(line->projectedMegabytes, 13);

    // Wide figures use up the padding, so no blank follows the colons, and this line ends without
    // an A-V part.
    const auto wide = parseStatusLine("Pos:12345.6s 308640f (100%) 512.00fps Trem:1200min 9999mb");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->frames, 308640);
    EXPECT_EQ(wide->remainingMinutes, 1200);
}

TEST(StatusLine, RejectsOtherText) {
    // The fourth text stops after the position; the last has all the figures but begins with
    // "Position:" instead of "Pos:".
    for (const char* text : {"", "Video stream:  159.238 kbit/s  (19904 B/s)", "Skipping frame!",
                             "Pos:   4.8s", "Position: 4.8s 124f (97%) 1.00fps Trem: 0min 0mb"})
        EXPECT_FALSE(parseStatusLine(text)) << text;
    // Looser than parseStatusLine: leading blanks and a cut line still count, even with no figures
    // to read.
    EXPECT_TRUE(isStatusLine("  Pos: cut"));
    EXPECT_FALSE(isStatusLine("Writing header..."));
}

struct Filtered {
    QByteArray passed;
    std::vector<StatusLine> lines;
};

// Feeds one filter piece by piece, as successive reads would; finish comes last because it settles
// a line still without its end.
Filtered filterInPieces(const QList<QByteArray>& pieces) {
    StatusLineFilter filter;
    Filtered result;
    for (const QByteArray& piece : pieces)
        result.passed += filter.feed(piece, result.lines);
    result.passed += filter.finish(result.lines);
    return result;
}

const QByteArray kStatus1 =
    "Pos:   0.0s      1f ( 2%)  0.00fps Trem:   0min   0mb  A-V:0.000 [0:0]\r";
const QByteArray kStatus2 =
    "Pos:   0.1s      2f ( 4%)  0.00fps Trem:   0min   0mb  A-V:0.000 [0:0]\r";

TEST(StatusLineFilter, KeepsStatusLinesOutAndPassesTheRest) {
    // The newline after the second status line is dropped with it, or a blank line would appear
    // before "Flushing".
    const Filtered out = filterInPieces({"MEncoder 1.5\nWriting header...\n" + kStatus1 + kStatus2 +
                                         "\nFlushing video frames.\nVideo stream: x\n"});
    EXPECT_EQ(out.passed,
              "MEncoder 1.5\nWriting header...\nFlushing video frames.\nVideo stream: x\n");
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].frames, 1);
    EXPECT_EQ(out.lines[1].frames, 2);
}

TEST(StatusLineFilter, JoinsLinesSplitAcrossReads) {
    // Of the two newlines after the status lines, the first is dropped and the second stays as a
    // blank line.
    const QByteArray text = "[CROP] Crop area: X: 0..319  (-vf crop=320:240:0:0).\n" + kStatus1 +
                            kStatus2 + "\n\nSkipping frame!\nlast words";
    // Cuts after 1, 8, 15 bytes and so on, with a new filter each time, so cuts fall inside plain
    // and status lines alike.
    for (qsizetype cut = 1; cut < text.size(); cut += 7) {
        const Filtered out = filterInPieces({text.left(cut), text.mid(cut)});
        EXPECT_EQ(out.passed, "[CROP] Crop area: X: 0..319  (-vf crop=320:240:0:0).\n"
                              "\nSkipping frame!\nlast words")
            << "cut at " << cut;
        EXPECT_EQ(out.lines.size(), 2u) << "cut at " << cut;
    }
}

TEST(StatusLineFilter, ALastStatusLineWithoutEndIsStillKeptBack) {
    // Without its carriage return the line is only known to be over when finish is called.
    const Filtered out = filterInPieces({"Opening\n", kStatus1.chopped(1)});
    EXPECT_EQ(out.passed, "Opening\n");
    EXPECT_EQ(out.lines.size(), 1u);
}

TEST(StatusLineFilter, PassesOtherCarriageReturnLinesAndBlankLines) {
    const Filtered out = filterInPieces({"a\r\n\nb\rc\n"});
    EXPECT_EQ(out.passed, "a\r\n\nb\rc\n");
    EXPECT_TRUE(out.lines.empty());
}

TEST(StatusLineFilter, DoesNotHoldBackEndlessText) {
    StatusLineFilter filter;
    std::vector<StatusLine> lines;
    const QByteArray block(100000, 'x');
    EXPECT_EQ(filter.feed(block, lines), block);
    // Begins like a status line, so nothing is passed on; the newline in the next call ends it and
    // is dropped too.
    EXPECT_TRUE(filter.feed(QByteArray(100000, ' ').prepend("Pos:"), lines).isEmpty());
    EXPECT_EQ(filter.feed("\ndone\n", lines), "done\n");
}

} // namespace
