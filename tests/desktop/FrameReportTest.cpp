#include "desktop/FrameReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::FrameReport;
using Clock = FrameReport::Clock;

constexpr double kInterval = 0.016;  // 16 ms keeps the arithmetic whole
const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

Clock::time_point at(double ms) {
    return kStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// A frame due at `dueMs`, woken and on the window at the times after it;
// a negative due time: brought forward between two due ones.
struct Frame {
    double dueMs;
    double wokenMs;
    double shownMs;
};

FrameReport measure(const std::vector<Frame>& frames) {
    FrameReport report(kInterval);
    report.start(at(0));
    for (const Frame& frame : frames) {
        if (frame.dueMs < 0)
            report.earlyFrameDone(at(frame.wokenMs), at(frame.shownMs));
        else
            report.frameDone(at(frame.dueMs), at(frame.wokenMs), at(frame.shownMs));
    }
    return report;
}

}  // namespace

TEST(FrameReportTest, FramesNotOnTheWindowWithinAnIntervalOfTheirDueTimeAreLate) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        int64_t due, shown, late;
    };
    const std::vector<Case> cases = {
        {"every frame on time", {{0, 0, 3}, {16, 16, 20}, {32, 33, 40}, {48, 48, 63}}, 4, 4, 0},
        // The next one, woken late by it, still makes its own interval.
        {"one frame overruns its interval", {{0, 0, 3}, {16, 16, 46}, {32, 46, 47}, {48, 48, 50}}, 4, 3, 1},
        {"a due time never come to", {{0, 0, 3}, {16, 16, 20}, {48, 48, 50}}, 4, 3, 1},
        {"woken late", {{0, 0, 1}, {16, 31, 33}, {32, 33, 34}}, 3, 2, 1},
        // The loop starts its cadence anew after a long stall: what it
        // never came to is late too.
        {"a long stall", {{0, 0, 3}, {16, 16, 90}, {106, 106, 108}}, 8, 2, 6},
        {"brought forward frames are not due",
         {{0, 0, 2}, {-1, 4, 6}, {-1, 8, 9}, {16, 16, 18}}, 2, 2, 0},
        {"a due time seen twice counts once", {{0, 0, 2}, {16, 16, 18}, {16, 17, 18}}, 2, 2, 0},
        {"frames due before the start are not counted", {{-0.5, 1, 2}, {16, 16, 18}}, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameReport::Summary summary = measure(c.frames).summary();
        EXPECT_EQ(summary.due, c.due);
        EXPECT_EQ(summary.shownOnTime, c.shown);
        EXPECT_EQ(summary.late, c.late);
    }
}

TEST(FrameReportTest, WorkTimesGiveMedianPercentileAndMost) {
    // Work of 1 to 20 ms, one frame each, in no order; the last frame is
    // due 19 intervals after the start.
    const std::vector<int> work = {7, 1, 20, 13, 2, 9, 15, 3, 18, 4, 11, 5, 19, 6, 8, 10, 12, 14, 16, 17};
    std::vector<Frame> frames;
    for (size_t i = 0; i < work.size(); ++i) {
        const double due = 16.0 * static_cast<double>(i);
        frames.push_back({due, due, due + work[i]});
    }
    const FrameReport report = measure(frames);
    const FrameReport::Summary summary = report.summary();
    EXPECT_EQ(summary.frames, 20);
    EXPECT_DOUBLE_EQ(summary.medianWorkMs, 10);
    EXPECT_DOUBLE_EQ(summary.p95WorkMs, 19);
    EXPECT_DOUBLE_EQ(summary.mostWorkMs, 20);
    EXPECT_NEAR(summary.seconds, 0.321, 1e-9);  // 19 intervals and 17 ms

    // 16 ms of work or more is late: 16, 17, 18, 19 and 20.
    const std::string text = report.text();
    EXPECT_NE(text.find("zevolant: frame report over 0.32 s: 20 frames due, 15 shown on time, 5 late, 20 frames\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("zevolant: frame work: median 10.00 ms, 95th percentile 19.00 ms, most 20.00 ms\n"),
              std::string::npos)
        << text;
}

TEST(FrameReportTest, PercentileIsTheNearestRank) {
    struct Case {
        std::vector<double> values;
        double fraction;
        double expected;
    };
    const std::vector<Case> cases = {
        {{}, 0.5, 0},           {{4}, 0.95, 4},          {{3, 1, 2}, 0.5, 2},     {{1, 2, 3, 4}, 0.5, 2},
        {{1, 2, 3, 4}, 0.95, 4}, {{5, 1, 4, 2, 3}, 0, 1}, {{5, 1, 4, 2, 3}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.values.size()) + " values at " + std::to_string(c.fraction));
        EXPECT_DOUBLE_EQ(FrameReport::percentile(c.values, c.fraction), c.expected);
    }
}

TEST(FrameReportTest, NothingCountsBeforeTheStart) {
    FrameReport report(kInterval);
    report.frameDone(at(0), at(0), at(3));
    report.earlyFrameDone(at(5), at(6));
    EXPECT_FALSE(report.started());
    const FrameReport::Summary summary = report.summary();
    EXPECT_EQ(summary.frames, 0);
    EXPECT_EQ(summary.due, 0);
    EXPECT_EQ(summary.late, 0);
    EXPECT_EQ(report.seconds(), 0);
}
