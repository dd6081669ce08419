#include "desktop/FrameReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::FrameReport;
using Clock = FrameReport::Clock;
using std::chrono::microseconds;

constexpr double kInterval = 0.016;  // 16 ms slots keep the arithmetic whole
const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

Clock::time_point at(double ms) {
    return kStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

struct Frame {
    double wokenMs;
    double presentedMs;
};

FrameReport::Summary measure(const std::vector<Frame>& frames) {
    FrameReport report(kInterval);
    report.start(at(0));
    for (const Frame& frame : frames) report.frameDone(at(frame.wokenMs), at(frame.presentedMs));
    return report.summary();
}

}  // namespace

TEST(FrameReportTest, SlotsWithoutAPresentAreLate) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        int64_t due, shown, late;
    };
    const std::vector<Case> cases = {
        {"every slot shown", {{0, 3}, {16, 20}, {32, 40}, {48, 63}}, 4, 4, 0},
        // 30 ms of work: the picture comes in the next slot, this one stays old.
        {"one frame overruns its slot", {{0, 3}, {16, 46}, {48, 50}}, 4, 3, 1},
        {"a long stall", {{0, 3}, {16, 90}, {96, 99}}, 7, 3, 4},
        // Frames brought forward show once per slot.
        {"two presents in one slot", {{0, 2}, {4, 6}, {16, 18}}, 2, 2, 0},
        // A cadence a little slower than the slots loses one now and then.
        {"a drifting cadence", {{0, 14}, {17, 31}, {34, 48}, {51, 65}, {68, 82}}, 6, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameReport::Summary summary = measure(c.frames);
        EXPECT_EQ(summary.due, c.due);
        EXPECT_EQ(summary.shownOnTime, c.shown);
        EXPECT_EQ(summary.late, c.late);
        EXPECT_EQ(summary.frames, static_cast<int64_t>(c.frames.size()));
    }
}

TEST(FrameReportTest, WorkTimesGiveMedianPercentileAndMost) {
    // Work of 1 to 20 ms, one frame each, in no order.
    FrameReport report(kInterval);
    report.start(at(0));
    const std::vector<int> work = {7, 1, 20, 13, 2, 9, 15, 3, 18, 4, 11, 5, 19, 6, 8, 10, 12, 14, 16, 17};
    for (size_t i = 0; i < work.size(); ++i)
        report.frameDone(at(100.0 * static_cast<double>(i)), at(100.0 * static_cast<double>(i) + work[i]));
    const FrameReport::Summary summary = report.summary();
    EXPECT_DOUBLE_EQ(summary.medianWorkMs, 10);
    EXPECT_DOUBLE_EQ(summary.p95WorkMs, 19);
    EXPECT_DOUBLE_EQ(summary.mostWorkMs, 20);
    EXPECT_NEAR(summary.seconds, 1.917, 1e-9);

    const std::string text = report.text();
    EXPECT_NE(text.find("zevolant: frame report over 1.92 s: 120 frames due, 20 shown on time, 100 late, 20 presented\n"),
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

TEST(FrameReportTest, OnlyFramesFromTheStartCount) {
    FrameReport report(kInterval);
    report.frameDone(at(-50), at(-40));  // not started: nothing counts
    EXPECT_FALSE(report.started());
    EXPECT_EQ(report.summary().frames, 0);
    EXPECT_EQ(report.summary().due, 0);

    report.start(at(0));
    report.frameDone(at(-10), at(2));  // woken before the start
    report.frameDone(at(5), at(4));    // a present before its wake is no frame
    report.frameDone(at(16), at(20));
    const FrameReport::Summary summary = report.summary();
    EXPECT_EQ(summary.frames, 1);
    EXPECT_EQ(summary.due, 2);
    EXPECT_EQ(summary.shownOnTime, 1);
    EXPECT_EQ(summary.late, 1);
    EXPECT_DOUBLE_EQ(summary.medianWorkMs, 4);
}
