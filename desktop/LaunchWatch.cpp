/*
 * Listens to three bus events and freezes the result at the first one that counts as arrival: a
 * transition ending at a named screen, or a single game starting. The begin time is recorded on
 * the way there, and later events change nothing. All times are measured from the construction of
 * the object, so it has to exist before the launch it measures.
 */
#include "desktop/LaunchWatch.h"

#include "account/activity/ActivityLogs.h"
#include "core/events/EventBus.h"
#include "core/log/ZVLog.h"

#include <fstream>
#include <sstream>

namespace desktop {

namespace {

// Empty stands for "does not count": an event without a "to" field and one for the loading screen
// are ignored alike by both transition handlers.
std::string destination(const zv::Event& event) {
    const zv::ApiObject& data = event.getData();
    const std::string to = data.isKeySet("to") ? data["to"].getString() : std::string();
    return to == "LoadingScreenState" ? std::string() : to;
}

}  // namespace

LaunchWatch::LaunchWatch() : start_(std::chrono::steady_clock::now()) {
    zv::EventBus* bus = zv::EventBus::instance();
    transitionsBegun_ = bus->subscribe("screens.makeTransition.begun", [this](const zv::Event& event) {
        // Zero means no begin time yet, so the first counted transition keeps its time even if
        // another begins before it ends.
        if (!over_ && begunTime_.count() == 0 && !destination(event).empty()) begunTime_ = sinceStart();
    });
    transitionsEnded_ = bus->subscribe("screens.makeTransition.ended", [this](const zv::Event& event) {
        const std::string to = destination(event);
        if (!to.empty()) finish(to);
    });
    gameStarted_ = bus->subscribe("game.single.start", [this](const zv::Event&) { finish("game"); });
}

LaunchWatch::~LaunchWatch() {
    zv::EventBus* bus = zv::EventBus::instance();
    // The handlers capture this, so they must be off the bus before the object goes.
    bus->unsubscribe(transitionsBegun_, "screens.makeTransition.begun");
    bus->unsubscribe(transitionsEnded_, "screens.makeTransition.ended");
    bus->unsubscribe(gameStarted_, "game.single.start");
}

void LaunchWatch::finish(const std::string& state) {
    if (over_) return;
    over_ = true;
    firstScreen_ = state;
    launchTime_ = sinceStart();
}

std::chrono::milliseconds LaunchWatch::sinceStart() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
}

std::string LaunchWatch::report() const {
    std::ostringstream text;
    if (over_) {
        text << "zevolant: first screen " << firstScreen_ << " after " << launchTime_.count()
             << " ms (its transition began after " << begunTime_.count() << " ms)";
    } else {
        text << "zevolant: no first screen within " << kTimeLimit.count() << " s";
    }
    text << ", resident memory " << residentKilobytes() << " kB";
    return text.str();
}

uint64_t LaunchWatch::residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        // Skips the six characters of "VmRSS:"; the stream passes over the padding, so "VmRSS:
        // 51200 kB" gives 51200.
        std::istringstream fields(line.substr(6));
        uint64_t kilobytes = 0;
        fields >> kilobytes;
        return kilobytes;
    }
    return 0;
}

void LaunchWatch::endActivitySpan() {
    zv::ActivityLog* span = zv::ActivityLogs::getInstance()->getCurrentActivityLog();
    if (span->getId() == 0 || span->getActivityEndTimestamp() != 0) return;
    span->logActivityEnd();
    ZV_LOG("--- desktop host: activity span %d ended", span->getId());
}

}  // namespace desktop
