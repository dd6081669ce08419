/*
 * Works out a chain of states from the transition table in start(), then lets update() walk it,
 * one call a frame. Each transition has to finish before the next begins, and next_ marks the
 * first state of path_ not yet asked for. start() must succeed before update() can do anything,
 * because it finds the root screen and puts it in the running scene.
 */
#include "desktop/StateShow.h"

#include "core/config/Config.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/states/ScreenState.h"
#include "screens/transitions/TransitionTable.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <set>

namespace desktop {
namespace {
constexpr const char* kEmptyState = "EmptyState";
}

std::vector<std::string> StateShow::allStates() {
    // The set drops states that several transitions lead to and returns the rest in sorted order.
    std::set<std::string> states{kEmptyState};
    for (const zv::TransitionEntry& entry : zv::TransitionTable::entries()) states.insert(entry.toState());
    return std::vector<std::string>(states.begin(), states.end());
}

std::vector<std::string> StateShow::pathTo(const std::string& state) { return pathBetween(kEmptyState, state); }

std::vector<std::string> StateShow::pathBetween(const std::string& from, const std::string& state) {
    return zv::TransitionTable::pathBetween(from, state);
}

void StateShow::useDeviceSearchPaths() {
    const std::string d = "res/iphone6plus";
    engine::FileUtils::getInstance()->setSearchPaths(
        {d, "res", "res/audio", d + "/matching-screen", d + "/common-images", d + "/home-screen", d + "/question-screen",
         d + "/settings-screen", d + "/powerups", d + "/powerup-screen"});
    // The fonts of the same device: without them no caption or text is drawn.
    zv::Config* config = zv::Config::getInstance();
    // A device type chosen earlier is kept.
    if (config->getDeviceType().empty()) config->setDeviceType("iphone6plus");
}

StateShow::StateShow(std::string state) : state_(std::move(state)) {}

bool StateShow::start() {
    zv::AppScreenCtrl* screens = zv::AppScreenCtrl::getInstance();
    // A launch that reached its first screen set up the device, the scene
    // and the data; the chain goes on from there.
    const zv::ScreenState* shown = screens->get() ? screens->get()->getCurrentState() : nullptr;
    const bool launched = shown && shown->getId() != kEmptyState;
    from_ = launched ? shown->getId() : kEmptyState;
    path_ = pathBetween(from_, state_);
    // An empty path is an error only when the target differs from the start; asking for the state
    // already shown succeeds with nothing to walk.
    if (path_.empty() && state_ != from_) {
        engine::log("StateShow: no transitions lead to %s from %s", state_.c_str(), from_.c_str());
        return false;
    }
    if (!launched) useDeviceSearchPaths();
    root_ = screens->get();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!root_ || !scene) {
        engine::log("StateShow: the root screen cannot be built");
        return false;
    }
    // After a launch the root screen may already be in the scene and must not be added a second
    // time.
    if (root_->getParent() != scene) scene->addChild(root_);
    if (!launched) zv::Config::getInstance()->backgroundScale = root_->getBackgroundScale();
    engine::log("StateShow: %s through %zu transitions from %s", state_.c_str(), path_.size(), from_.c_str());
    return true;
}

bool StateShow::update() {
    if (done_ || !root_) return done_;
    // Tested before the end of the path, so the state is not reported as shown while its last
    // transition still runs.
    if (root_->getTransitionCtrl().isTransitionPerforming()) return false;
    // With two states in the path, two idle calls start them and take next_ to 2; the next idle
    // call ends the walk. An empty path ends on the first idle call.
    if (next_ == path_.size()) {
        done_ = true;
        return true;
    }
    // A refused transition ends the walk too, so a caller waiting for true is not left waiting;
    // the screen stays where the chain stopped.
    if (!root_->makeTransition(path_[next_])) {
        engine::log("StateShow: the transition to %s did not start; %s shown as far as it got", path_[next_].c_str(),
                    state_.c_str());
        done_ = true;
        return true;
    }
    ++next_;
    return false;
}

}  // namespace desktop
