/*
 * Gathers the timing of finished frames and condenses it into counts and work times. start() has
 * to come first, as every frame is refused until then. Both frameDone() and earlyFrameDone() hand
 * their wake and show times to addWork(), but only frameDone() goes on to count a due time.
 * summary() works everything out afresh from the collected samples, and text() prints that result.
 */
#include "desktop/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

FrameReport::FrameReport(double intervalSeconds) {
    // The negated comparisons also catch NaN, which then falls back to 1/60 s like zero, negative
    // and overlong intervals.
    if (!(intervalSeconds > 0) || !(intervalSeconds < 60)) intervalSeconds = 1.0 / 60;
    interval_ = std::chrono::round<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
}

void FrameReport::start(Clock::time_point firstDue) {
    started_ = true;
    start_ = firstDue;
    lastShown_ = firstDue;
    lastDueIndex_ = -1;
    shownOnTime_ = 0;
    workMs_.clear();
}

bool FrameReport::addWork(Clock::time_point woken, Clock::time_point shown) {
    if (!started_ || woken < start_ || shown < woken) return false;
    workMs_.push_back(std::chrono::duration<double, std::milli>(shown - woken).count());
    lastShown_ = std::max(lastShown_, shown);
    return true;
}

void FrameReport::frameDone(Clock::time_point due, Clock::time_point woken, Clock::time_point shown) {
    // addWork() stands last because it stores the sample: a frame due before the start or woken
    // before its due time leaves no trace.
    if (due < start_ || woken < due || !addWork(woken, shown)) return;
    // The loop's due times are whole intervals from the start, give or take
    // the rounding of the interval.
    const double index = std::chrono::duration<double>(due - start_) / interval_;
    const int64_t dueIndex = static_cast<int64_t>(std::llround(index));
    // One frame a due time.
    if (dueIndex <= lastDueIndex_) return;
    // Skipped due times count as late through this index: going from 3 to 6 makes 7 frames due,
    // with 4 and 5 never shown.
    lastDueIndex_ = dueIndex;
    if (shown - due < interval_) ++shownOnTime_;
}

void FrameReport::earlyFrameDone(Clock::time_point woken, Clock::time_point shown) { addWork(woken, shown); }

double FrameReport::seconds() const {
    return started_ ? std::chrono::duration<double>(lastShown_ - start_).count() : 0;
}

FrameReport::Summary FrameReport::summary() const {
    Summary summary;
    summary.seconds = seconds();
    summary.frames = static_cast<int64_t>(workMs_.size());
    // Indexes count from 0, so a last index of 6 means 7 due; the initial -1 gives 0.
    summary.due = lastDueIndex_ + 1;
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
                  "frames\n"
                  "zevolant: frame work: median %.2f ms, 95th percentile %.2f ms, most %.2f ms\n",
                  s.seconds, static_cast<long long>(s.due), static_cast<long long>(s.shownOnTime),
                  static_cast<long long>(s.late), static_cast<long long>(s.frames), s.medianWorkMs, s.p95WorkMs,
                  s.mostWorkMs);
    return buffer;
}

// Takes a copy because nth_element reorders the values.
double FrameReport::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Ranks count from 1. For 20 values and 0.95 the product is 19, and the small subtraction
    // keeps a rounding error from lifting it to 20. The lower bound of 1 keeps rank - 1 from
    // wrapping at fraction 0.
    const size_t rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(fraction * values.size() - 1e-9)));
    std::nth_element(values.begin(), values.begin() + (rank - 1), values.end());
    return values[rank - 1];
}

}  // namespace desktop
