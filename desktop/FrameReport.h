#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// How well the frame loop keeps its rate: the time from the report's start
// is cut into slots of one frame interval, as a display refreshes; a slot
// is shown on time when a frame's present ended in it. A frame that
// overruns its slot leaves the next ones without a new picture: those are
// late. The work time of a frame is from its wake to the end of its present
// (events, mainLoop, present).
class FrameReport {
public:
    using Clock = std::chrono::steady_clock;

    struct Summary {
        double seconds = 0;       // from the start to the last present
        int64_t due = 0;          // slots in that time
        int64_t shownOnTime = 0;  // slots a present ended in
        int64_t late = 0;         // due - shownOnTime
        int64_t frames = 0;       // frames presented
        double medianWorkMs = 0;
        double p95WorkMs = 0;
        double mostWorkMs = 0;
    };

    explicit FrameReport(double intervalSeconds);

    // The slots count from `at` (the first frame's wake).
    void start(Clock::time_point at);
    bool started() const { return started_; }
    // One frame: woken at `began`, its present ended at `presented`.
    // Frames before the start are not counted.
    void frameDone(Clock::time_point began, Clock::time_point presented);
    // Seconds from the start to the last present.
    double seconds() const;

    Summary summary() const;
    // The summary as two lines a benchmark reads.
    std::string text() const;

    // The value at the nearest rank of `fraction` (0.5: the median) of
    // `values`; 0 when there are none.
    static double percentile(std::vector<double> values, double fraction);

private:
    Clock::duration interval_;
    bool started_ = false;
    Clock::time_point start_{};
    Clock::time_point lastPresent_{};
    int64_t lastSlot_ = -1;
    int64_t shownOnTime_ = 0;
    std::vector<double> workMs_;
};

}  // namespace desktop
