#include "desktop/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

FrameReport::FrameReport(double intervalSeconds) {
    if (!(intervalSeconds > 0) || !(intervalSeconds < 60)) intervalSeconds = 1.0 / 60;
    interval_ = std::chrono::round<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
}

void FrameReport::start(Clock::time_point at) {
    started_ = true;
    start_ = at;
    lastPresent_ = at;
    lastSlot_ = -1;
    shownOnTime_ = 0;
    workMs_.clear();
}

void FrameReport::frameDone(Clock::time_point began, Clock::time_point presented) {
    if (!started_ || began < start_ || presented < began) return;
    workMs_.push_back(std::chrono::duration<double, std::milli>(presented - began).count());
    lastPresent_ = presented;
    // Two presents in one slot show one picture.
    const int64_t slot = (presented - start_) / interval_;
    if (slot == lastSlot_) return;
    lastSlot_ = slot;
    ++shownOnTime_;
}

double FrameReport::seconds() const {
    return started_ ? std::chrono::duration<double>(lastPresent_ - start_).count() : 0;
}

FrameReport::Summary FrameReport::summary() const {
    Summary summary;
    summary.seconds = seconds();
    summary.frames = static_cast<int64_t>(workMs_.size());
    summary.due = lastSlot_ + 1;
    summary.shownOnTime = shownOnTime_;
    summary.late = summary.due - summary.shownOnTime;
    summary.medianWorkMs = percentile(workMs_, 0.5);
    summary.p95WorkMs = percentile(workMs_, 0.95);
    summary.mostWorkMs = workMs_.empty() ? 0 : *std::max_element(workMs_.begin(), workMs_.end());
    return summary;
}

std::string FrameReport::text() const {
    const Summary s = summary();
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "zevolant: frame report over %.2f s: %lld frames due, %lld shown on time, %lld late, %lld "
                  "presented\n"
                  "zevolant: frame work: median %.2f ms, 95th percentile %.2f ms, most %.2f ms\n",
                  s.seconds, static_cast<long long>(s.due), static_cast<long long>(s.shownOnTime),
                  static_cast<long long>(s.late), static_cast<long long>(s.frames), s.medianWorkMs, s.p95WorkMs,
                  s.mostWorkMs);
    return buffer;
}

double FrameReport::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const size_t rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(fraction * values.size() - 1e-9)));
    std::nth_element(values.begin(), values.begin() + (rank - 1), values.end());
    return values[rank - 1];
}

}  // namespace desktop
