#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// How well the frame loop keeps its rate. From the report's start, a frame
// is due every interval, as a display refreshes; a frame is shown on time
// when its picture is on the window (presented, or unchanged and done)
// within one interval of its due time. Frames due that were not shown on
// time are late: those that overran, and those the loop never came to. A
// frame's work is from its wake to the end of its present (events,
// mainLoop, present); frames brought forward between two due ones count
// for the work times only.
class FrameReport {
public:
    using Clock = std::chrono::steady_clock;

    struct Summary {
        double seconds = 0;       // from the start to the last frame's end
        int64_t due = 0;          // frames due up to the last one measured
        int64_t shownOnTime = 0;
        int64_t late = 0;         // due - shownOnTime
        int64_t frames = 0;       // frames measured, brought forward ones too
        double medianWorkMs = 0;
        double p95WorkMs = 0;
        double mostWorkMs = 0;
    };

    explicit FrameReport(double intervalSeconds);

    // Frames are due from `firstDue` on, one an interval.
    void start(Clock::time_point firstDue);
    bool started() const { return started_; }
    // A frame due at `due`, woken at `woken`, on the window at `shown`.
    // Frames due before the start are not counted.
    void frameDone(Clock::time_point due, Clock::time_point woken, Clock::time_point shown);
    // A frame brought forward: its work only.
    void earlyFrameDone(Clock::time_point woken, Clock::time_point shown);
    // Seconds from the start to the last frame's end.
    double seconds() const;

    Summary summary() const;
    // The summary as two lines a benchmark reads.
    std::string text() const;

    // The value at the nearest rank of `fraction` (0.5: the median) of
    // `values`; 0 when there are none.
    static double percentile(std::vector<double> values, double fraction);

private:
    bool addWork(Clock::time_point woken, Clock::time_point shown);

    Clock::duration interval_;
    bool started_ = false;
    Clock::time_point start_{};
    Clock::time_point lastShown_{};
    int64_t lastDueIndex_ = -1;
    int64_t shownOnTime_ = 0;
    std::vector<double> workMs_;
};

}  // namespace desktop
