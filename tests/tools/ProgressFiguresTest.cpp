// The progress values the encoder front writes at each status update.

#include "tools/encoder-front/ProgressFigures.h"

#include <gtest/gtest.h>

using namespace vireo::front;

namespace {

TEST(FractionRead, IsZeroForPipesAndTinyInputs) {
    EXPECT_EQ(fractionRead(500, 1000), 0);
    EXPECT_EQ(fractionRead(0, 0), 0);
    EXPECT_EQ(fractionRead(-1, 5000), 0);
    EXPECT_DOUBLE_EQ(fractionRead(250, 1001), 250.0 / 1001);
    EXPECT_EQ(fractionRead(7000, 5000), 1); // a file that grew while being read
}

struct UpdateCase {
    double fraction, seconds;
    long long frames, bytes;
    bool written;
    std::uint32_t pos, trem, size, speed;
    bool writePos;
};

class TrackerSequence : public testing::TestWithParam<std::vector<UpdateCase>> {};

TEST_P(TrackerSequence, WritesExactlyTheFiguresDue) {
    ProgressTracker tracker;
    int step = 0;
    for (const UpdateCase& c : GetParam()) {
        SCOPED_TRACE(testing::Message() << "update " << step++);
        const auto figures = tracker.update(c.fraction, c.seconds, c.frames, c.bytes);
        ASSERT_EQ(figures.has_value(), c.written);
        if (!figures)
            continue;
        EXPECT_EQ(figures->pos, c.pos);
        EXPECT_EQ(figures->trem, c.trem);
        EXPECT_EQ(figures->size, c.size);
        EXPECT_EQ(figures->speed, c.speed);
        EXPECT_EQ(figures->writePos, c.writePos);
    }
}

constexpr long long kMB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Sequences, TrackerSequence,
    testing::Values(
        // A file: written when the position moves, never twice for the same position.
        std::vector<UpdateCase>{
            {0.0, 0.0, 1, 0, true, 0, 0, 0, 0, false},          // p 0: written, Pos left alone
            {0.00005, 0.5, 12, 1000, true, 0, 0, 0, 0, false},  // still 0: written again
            {0.00051, 0.9, 20, 2000, true, 5, 0, 0, 0, true},   // f not over 0.001: no estimate
            {0.00055, 1.5, 30, 3000, false, 0, 0, 0, 0, false}, // same p: nothing
            // t 60 s at a quarter: 180 s, i.e. 3 min, remain; 3 MB written -> 12 MB; 1501/60 fps
            {0.25, 60.0, 1501, 3 * kMB, true, 2500, 3, 12, 25, true},
            {0.25009, 61.0, 1530, 3 * kMB, false, 0, 0, 0, 0, false}, // p stays 2500
            {1.0, 240.0, 6000, 10 * kMB + 5, true, 10000, 0, 10, 25, true}},
        // The position starts as 100, so a first read at 1 % writes nothing.
        std::vector<UpdateCase>{{0.01, 0.2, 3, 100, false, 0, 0, 0, 0, false},
                                {0.01015, 2.0, 7, 200, true, 101, 3, 0, 4, true}},
        // A pipe: f stays 0, every update writes speed only, rounded to the nearest.
        std::vector<UpdateCase>{{0.0, 1.0, 25, 5000, true, 0, 0, 0, 0, false},
                                {0.0, 2.0, 51, 9000, true, 0, 0, 0, 26, false},
                                {0.0, 4.0, 98, 9000, true, 0, 0, 0, 25, false}}));

TEST(ProgressTracker, TruncatesEveryFigure) {
    ProgressTracker tracker;
    const auto figures = tracker.update(0.99999, 100.0, 10, 100);
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->pos, 9999u);
    EXPECT_EQ(figures->trem, 0u); // 0.001 s left
    EXPECT_EQ(figures->size, 0u);
    EXPECT_EQ(figures->speed, 0u); // 0.1 fps rounds to 0
}

} // namespace
