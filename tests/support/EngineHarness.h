#pragma once

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "engine/base/Color4B.h"
#include "engine/input/EventTouch.h"
#include "engine/input/KeyCode.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Director;
class FrameBuffer;
class SoftwareRenderer;
class Scene;
class Touch;
namespace ui {
class EditBox;
}  // namespace ui
}  // namespace engine

namespace testing_support {

// A fresh engine for one test: virtual clock at its fixed epoch, the chosen
// visible size, a running empty scene, a fresh temporary writable folder and
// a captured engine log. The engine is reset again when the harness goes,
// and with it what the game keeps for a process: the root screen, the
// layout metrics, the configuration and the delay queue's entries.
// Frames are stepped only by the test.
class EngineHarness {
public:
    static constexpr double kFrame = 1.0 / 60;

    // With `checkLeftovers` the current test is checked at its end for
    // what it left behind (LeftBehindCheck).
    explicit EngineHarness(const engine::Size& visibleSize = engine::Size(1080, 1920), bool checkLeftovers = false);
    virtual ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    engine::Director& director() const;
    engine::Scene* scene() const;
    const std::string& writablePath() const { return tempDir_.path(); }
    const LogCapture& log() const { return log_; }
    LogCapture& log() { return log_; }

    // One frame of dt seconds.
    void step(double dt = kFrame);
    // Frames of 1/60 s covering `seconds`; a remainder that is not a whole
    // frame runs as one shorter last frame.
    void advance(double seconds);
    void frames(int count);
    // Runs the main-thread queue without time passing.
    void pump();
    // Virtual seconds stepped since set-up.
    double elapsed() const { return elapsed_; }

    // Touches at points in design coordinates; `id` tells fingers apart.
    void touch(engine::EventTouch::Phase phase, const engine::Vec2& point, int id = 0);
    void touchBegan(const engine::Vec2& point, int id = 0);
    void touchMoved(const engine::Vec2& point, int id = 0);
    void touchEnded(const engine::Vec2& point, int id = 0);
    void touchCancelled(const engine::Vec2& point, int id = 0);
    // Began and ended at one point, in the same frame.
    void tap(const engine::Vec2& point, int id = 0);
    // Several fingers (id, point) in one event, e.g. a two-finger move.
    void touches(engine::EventTouch::Phase phase, const std::vector<std::pair<int, engine::Vec2>>& fingers);
    // Cancels every finger that is down, all in one event.
    void cancelAllTouches();
    void keyPressed(engine::KeyCode code);
    void keyReleased(engine::KeyCode code);
    // Pressed, then released.
    void key(engine::KeyCode code);

    // Edit boxes: focus taps the box's centre, as a player does; typing goes
    // to the box that is editing, one change per character; a tap elsewhere
    // (tap()) ends the editing. Each returns false when no box is editing
    // afterwards (focus) or before (the others).
    bool focus(engine::ui::EditBox* box);
    bool type(const std::string& text);
    bool backspace();
    bool pressReturn();

    // Pumps the main-thread queue until the predicate holds or the real
    // time limit passes; returns the predicate's last answer. Virtual time
    // does not move, so no game timer fires while background threads work.
    bool waitFor(const std::function<bool()>& predicate,
                 std::chrono::milliseconds realTimeLimit = std::chrono::milliseconds(5000));

    // Draws the running scene once with the software renderer, at the
    // view's frame size (without a view: the visible size); no time passes
    // and nothing runs but the visit. The frame stays until the next call.
    // The software renderer is the director's while it draws, so that
    // scissor changes and render textures met in the visit reach it.
    const engine::FrameBuffer& render();
    // From now on the director draws with the software renderer (render
    // textures drawn by the test, every frame of advance()).
    engine::SoftwareRenderer& useSoftwareRenderer();
    // A pixel of the last render(), row 0 at the top.
    engine::Color4B pixel(int x, int y) const;
    // render(), then the frame as <test-artefacts>/<name>.png; the path
    // written, empty on failure. A frame that differs from its commands
    // drawn whole on one thread fails the test.
    std::string screenshot(const std::string& name);
    // The build's folder for test pictures, ending in "/".
    static std::string artefactsFolder();

private:
    void checkAgainstWholeFrame(const std::string& name) const;

    TempDir tempDir_;
    LogCapture log_;
    engine::Scene* scene_ = nullptr;
    engine::Touch* finger(engine::EventTouch::Phase phase, const engine::Vec2& point, int id);

    std::map<int, engine::Touch*> touches_;
    std::set<int> down_;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;  // while the director does not hold it
    engine::SoftwareRenderer* installed_ = nullptr;       // the director's, after useSoftwareRenderer()
    double elapsed_ = 0;
};

}  // namespace testing_support
