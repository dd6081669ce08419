#pragma once

#include "desktop/script/HostScript.h"

#include "engine/base/Vec2.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
class SoftwareRenderer;
}  // namespace engine

namespace platform {
class DesktopDialogs;
}

namespace zv {
class AppScreen;
}

namespace desktop {

// Runs a host script against the game: frames of 1/60 s of the engine's
// clock (virtual for the run), one step after another. Before each frame it
// waits in real time while the game's HTTP transfers are in flight, pumping
// the main thread's queue, so that the server's latency costs no game time
// (bounded by requestLimit a frame). During the run the director's
// renderer is a software renderer of the runner's that records frames
// without drawing them but draws render textures as they end; a shot draws
// the scene once more with it, without time passing. A step that cannot complete within its
// game time, or within stepLimit of real time, ends the run, its report
// naming the step. Steps that act on the screen (tap, tap-at, type) first run a
// frame, then wait, up to kActionWaitSeconds, until their widget is on
// screen and enabled (a Submit waiting for a check as typed) and no
// transition, input lock, busy overlay or transfer is up
// (tap-at: no transfer; back: no transition nor transfer, which the
// game's back key would ignore); alert waits as long for an alert. Main
// thread.
class ScriptRunner {
public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr double kActionWaitSeconds = 15;
    // A frame that waits longer for transfers says so in the log.
    static constexpr std::chrono::milliseconds kSlowTransfers{1000};

    struct Options {
        // Where shot steps write their pictures (created when missing).
        std::string shotFolder;
        // The Java part's dialogs, holding every alert open for the alert
        // steps; null: an alert step fails.
        platform::DesktopDialogs* dialogs = nullptr;
        // One line per completed step, and the run's end.
        std::function<void(const std::string&)> report;
        // The root screen; null: the game's (AppScreenCtrl).
        std::function<zv::AppScreen*()> root;
        std::chrono::milliseconds requestLimit{std::chrono::seconds(30)};
        std::chrono::milliseconds stepLimit{std::chrono::seconds(180)};
    };

    ScriptRunner(HostScript script, Options options);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Every step in order: 0 when all completed, 1 at the first that
    // failed (failure() says which and why).
    int run();
    size_t completedSteps() const { return completed_; }
    const std::string& failure() const { return failure_; }

    // The root screen's state now, "none" without one; "(in transition to
    // X)" appended while a transition runs.
    std::string shownState() const;

private:
    using Step = HostScript::Step;

    // One frame after the game's transfers are done (or the limit passed).
    void frame();
    int runSteps();
    // Frames until `done` holds, at most `seconds` of game time; false when
    // it did not hold by then. With frameFirst `done` is asked after a frame.
    bool frameUntil(const std::function<bool()>& done, double seconds, bool frameFirst = false);
    bool runStep(const Step& step);
    bool wait(const Step& step);
    bool tap(const Step& step);
    bool tapAt(const Step& step);
    bool type(const Step& step);
    bool alert(const Step& step);
    bool back(const Step& step);
    bool shot(const Step& step);
    bool fail(const Step& step, const std::string& why);
    // Waits until the view's widget can take a tap; null on failure.
    engine::Node* widgetFor(const Step& step);
    bool inputFree() const;
    void touch(const engine::Vec2& point);
    zv::AppScreen* root() const;

    HostScript script_;
    Options options_;
    size_t completed_ = 0;
    std::string failure_;
    std::chrono::steady_clock::time_point stepStart_;
    bool overRealLimit_ = false;
    std::unique_ptr<engine::SoftwareRenderer> drawing_;
};

}  // namespace desktop
