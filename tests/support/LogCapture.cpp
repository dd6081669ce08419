/*
 * Puts a sink into the engine that stores each logged line under a mutex, which the readers take
 * too, and hands the lines out as a copy.
 */
#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    previous_ = engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

// Captures may nest, so they have to end in reverse order for the right sink to come back.
LogCapture::~LogCapture() { engine::setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace testing_support
