// The terminal's figures from the run's numbers: what a user reads on the progress line and what
// a script reads in the JSON lines.

#include "cli/TerminalFigures.h"
#include "tests/helpers/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vireo;
using namespace vireo::cli;

TEST(TerminalFigures, RemainingTimeFromTheShareDoneAndTheEncodersFloor) {
    struct Case {
        int hundredths;
        qint64 elapsedMs;
        std::optional<qint64> encoderMinutes;
        int stepHundredths;
        std::optional<qint64> expected;
    } cases[] = {
        {0, 30000, 5, 5000, std::nullopt}, // nothing done yet: no figure, not "0 s"
        {2500, 10000, std::nullopt, 0, 30},
        {2500, 10000, 0, 5000, 30},  // the encoder's 0 minutes only means "under a minute"
        {2500, 10000, 2, 5000, 120}, // its step alone takes longer than the run's average says
        {5000, 600000, 2, 5000, 600},
        {10000, 40000, std::nullopt, 0, 0},
        {12000, 40000, std::nullopt, 0, 0},
        // The second task of a run whose first took 0.7 s: not "0 s" from a clock in seconds.
        {2300, 700, std::nullopt, 0, 2},
        {2300, 0, std::nullopt, 0, std::nullopt},
        // The encoder's first frames may promise minutes for a task of seconds.
        {2300, 700, 5, 10, 2},
        {2300, 700, 5, 100, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remainingSeconds(c.hundredths, c.elapsedMs, c.encoderMinutes, c.stepHundredths),
                  c.expected)
            << c.hundredths << " after " << c.elapsedMs << " ms";
}

TEST(TerminalFigures, TextsUseFullStopsAndMegabytes) {
    EXPECT_EQ(durationText(42), "42 s");
    EXPECT_EQ(durationText(200), "3 min 20 s");
    EXPECT_EQ(durationText(3900), "1 h 5 min");
    EXPECT_EQ(elapsedText(840), "0.8 s");
    EXPECT_EQ(elapsedText(125000), "2 min 5 s");
    EXPECT_EQ(percentText(4520), "45.20%");
    EXPECT_EQ(megabytesText(3 * 1024 * 1024 / 2), "1.5 MB");
}

RunView encodingView() {
    RunView v;
    v.task = 2;
    v.outputName = "b.avi";
    v.outputPath = "/videos/b.avi";
    v.stepLabel = v.taskStep = "Encoding PASS 1";
    v.position = 4520;
    v.hundredths = 6808;
    v.speed = 31;
    v.projectedSize = 20;
    return v;
}

TEST(TerminalFigures, LineShowsOnlyWhatIsKnownOfTheRunningTask) {
    EXPECT_EQ(progressLineText(terminalFigures(encodingView(), 68000)).toStdString(),
              "[#############.......]  68%  b.avi  Encoding PASS 1 (45.20%)  Speed: 31 fps  "
              "Projected size: 20 MB  Remaining: 31 s");

    // A task that has just started: the window still holds the previous task's step label and
    // the encoder has said nothing, or only 0 fps and 0 MB.
    RunView fresh = encodingView();
    fresh.taskStep.clear();
    fresh.stepLabel = "/videos/a.avi";
    fresh.speed = 0;
    fresh.projectedSize = 0;
    fresh.hundredths = 0;
    EXPECT_EQ(progressLineText(terminalFigures(fresh, 3000)).toStdString(),
              "[....................]   0%  b.avi");
}

TEST(TerminalFigures, JsonCarriesTheFiguresAndNullsForWhatIsUnknown) {
    RunView v = encodingView();
    v.speed.reset();
    const QJsonObject o =
        QJsonDocument::fromJson(progressJson(terminalFigures(v, 68000)).toUtf8()).object();
    EXPECT_EQ(o["task"].toString(), "/videos/b.avi");
    EXPECT_EQ(o["step"].toString(), "Encoding PASS 1");
    EXPECT_DOUBLE_EQ(o["percent"].toDouble(), 68.08);
    EXPECT_DOUBLE_EQ(o["step_percent"].toDouble(), 45.2);
    EXPECT_TRUE(o["speed_fps"].isNull());
    EXPECT_EQ(o["projected_size_mb"].toInt(), 20);
    EXPECT_EQ(o["remaining_seconds"].toInt(), 31);
    EXPECT_FALSE(progressJson(terminalFigures(v, 68000)).contains('\n'));
}
