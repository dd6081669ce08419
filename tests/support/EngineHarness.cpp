/*
 * Sets up a fresh engine for one test, drives it by hand and takes it down again. Time is virtual
 * and moves by the frames that step() runs, while waitFor() waits in real time for work on other
 * threads. Touches and keys go through the engine's event dispatcher, so listeners get them as
 * they would from a device. Pictures come from a software renderer that is either installed in the
 * director or lent to it for a single draw. Constructor and destructor reset state shared by the
 * process, and the order of their steps matters.
 */
#include "support/EngineHarness.h"

#include "support/LeftBehindCheck.h"

#include "account/activity/ActivityLogs.h"
#include "core/config/Config.h"
#include "core/flow/ActionsDelayQueue.h"
#include "screens/root/AppScreenCtrl.h"
#include "ui/UIHelper.h"

#include "engine/scene/Node.h"

#include "engine/app/AudioEngine.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "engine/app/Device.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"
#include "engine/storage/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/network/SocketIO.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/text/FontCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/input/Touch.h"
#include "engine/ui/EditBox.h"
#include "engine/renderer/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

namespace testing_support {

EngineHarness::EngineHarness(const engine::Size& visibleSize, bool checkLeftovers) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    if (checkLeftovers) LeftBehindCheck::watchCurrentTest();
    // Assertions recorded by an earlier test, or a hook it set, must not count in this one.
    engine::setAssertionHook(nullptr);
    engine::clearRecordedAssertions();
    // From here on time passes only as the test steps it, so durations do not depend on the speed
    // of the machine.
    engine::Clock::useVirtualClock();
    director->setVisibleSize(visibleSize);
    // Files and settings of each test live in its own fresh folder; pictures,
    // fonts and sounds come from the generated assets of the build. A span
    // an earlier test began in the background is written through the files
    // it began with before they go.
    zv::ActivityLogs::getInstance()->waitForWrites();
    // Each getInstance() after this makes a new object. The two paths are therefore set below, on
    // the new FileUtils; set any earlier, they would go with the old one.
    engine::FileUtils::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::Device::setDPI(engine::Device::kDefaultDPI);
    engine::FileUtils::getInstance()->setWritablePath(writablePath());
    engine::FileUtils::getInstance()->setResourceRootPath(std::string(ZV_BUILD_DIR) + "/");
    scene_ = engine::Scene::create();
    // The harness keeps its own reference, so that scene() stays valid even if a test makes the
    // director run another scene. The destructor gives it back.
    scene_->retain();
    director->runWithScene(scene_);
}

EngineHarness::~EngineHarness() {
    renderer_.reset();
    // Gives back the reference that finger() took on each touch.
    for (auto& [id, touch] : touches_) touch->release();
    touches_.clear();
    // Socket clients end before the queue their reports go to is emptied.
    engine::network::SocketIO::getInstance()->shutdown();
    engine::Director::getInstance()->reset();
    // A root screen something built on its way goes with the engine: the
    // next test builds its own, as a launch does.
    zv::AppScreenCtrl::resetForTesting();
    // The reset ended the delay queue's timers: its entries would hold
    // their widgets for the rest of the process.
    zv::ActionsDelayQueue::getInstance().resetForTests();
    // The next test measures the layout in its own state and starts from
    // the configuration a launch starts from (a launch sets the server's
    // kind, the device's adaptation and fonts).
    UIHelper::resetForTesting();
    zv::Config::getInstance()->restoreDefaults();
    scene_->release();
    // The order lets things go from the outside in: first the scene, then the objects waiting in
    // the pool, then the caches. Fonts are dropped only when unused, so the nodes that hold them
    // have to be gone by now.
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FontCache::getInstance()->removeUnusedFonts();
    engine::AudioEngine::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::UserDefault::destroyInstance();
    // A span begun in the background (a launch, a return to the foreground)
    // is written to this test's folder before the engine's files go: not to
    // the default folder, nor through files freed under the writing thread.
    zv::ActivityLogs::getInstance()->waitForWrites();
    engine::FileUtils::destroyInstance();
}

engine::Director& EngineHarness::director() const { return *engine::Director::getInstance(); }

engine::Scene* EngineHarness::scene() const { return scene_; }

// The time is added after the loop has run, so code called within the frame still sees the time
// before it.
void EngineHarness::step(double dt) {
    director().mainLoop(dt);
    elapsed_ += dt;
}

void EngineHarness::advance(double seconds) {
    // Written as a negation so that NaN is turned away together with zero and negative times.
    if (!(seconds > 0)) return;
    const double exact = seconds / kFrame;
    const double nearest = std::round(exact);
    // A product such as 3 * kFrame may divide back to slightly less than 3. Rounding down would
    // then run two frames and a third of almost full length, so a count within a millionth of a
    // whole number is taken as whole.
    const bool whole = std::fabs(exact - nearest) < 1e-6;
    const long count = static_cast<long>(whole ? nearest : std::floor(exact));
    for (long i = 0; i < count; ++i) step(kFrame);
    if (!whole) {
        // What is left goes into one shorter frame: 2.5 frames of time run as two full frames and
        // one of half the length. The sum of the steps is the time asked for.
        const double rest = seconds - static_cast<double>(count) * kFrame;
        if (rest > 0) step(rest);
    }
}

void EngineHarness::frames(int count) {
    for (int i = 0; i < count; ++i) step(kFrame);
}

// Runs what is queued for the main thread without a frame, so elapsed_ does not change.
void EngineHarness::pump() { director().pumpMainThreadQueue(); }

engine::Touch* EngineHarness::finger(engine::EventTouch::Phase phase, const engine::Vec2& point, int id) {
    // A reference into the map: a new id gets a null entry here, and the touch made below is
    // stored through it. One object serves an id for the whole test, so a drag keeps its identity
    // from event to event.
    engine::Touch*& finger = touches_[id];
    if (!finger) {
        finger = engine::Touch::create(id, point);
        // Held until the destructor, beyond the next emptying of the autorelease pool.
        finger->retain();
    } else if (phase == engine::EventTouch::Phase::Began) {
        finger->restart(point);
    } else {
        finger->moveTo(point);
    }
    // down_ holds the ids now on the screen: a press adds one, a move changes nothing, an end or a
    // cancel takes it out. cancelAllTouches() depends on this.
    if (phase == engine::EventTouch::Phase::Began) {
        down_.insert(id);
    } else if (phase != engine::EventTouch::Phase::Moved) {
        down_.erase(id);
    }
    return finger;
}

void EngineHarness::touch(engine::EventTouch::Phase phase, const engine::Vec2& point, int id) {
    engine::EventTouch event(phase, {finger(phase, point, id)});
    director().getEventDispatcher()->dispatchEvent(&event);
}

void EngineHarness::touches(engine::EventTouch::Phase phase, const std::vector<std::pair<int, engine::Vec2>>& fingers) {
    // All fingers are brought to their new points before the one event is sent, so a listener that
    // reads several touches never sees half of them moved.
    std::vector<engine::Touch*> list;
    for (const auto& [id, point] : fingers) list.push_back(finger(phase, point, id));
    engine::EventTouch event(phase, list);
    director().getEventDispatcher()->dispatchEvent(&event);
}

void EngineHarness::cancelAllTouches() {
    // Collected into a list first, because touches() takes each id out of down_ and the loop may
    // not run over a set that changes. Each finger is cancelled where it last was; with none down,
    // no event is sent.
    std::vector<std::pair<int, engine::Vec2>> fingers;
    for (int id : down_) fingers.emplace_back(id, touches_[id]->getLocation());
    if (!fingers.empty()) touches(engine::EventTouch::Phase::Cancelled, fingers);
}

void EngineHarness::touchBegan(const engine::Vec2& point, int id) {
    touch(engine::EventTouch::Phase::Began, point, id);
}

void EngineHarness::touchMoved(const engine::Vec2& point, int id) {
    touch(engine::EventTouch::Phase::Moved, point, id);
}

void EngineHarness::touchEnded(const engine::Vec2& point, int id) {
    touch(engine::EventTouch::Phase::Ended, point, id);
}

void EngineHarness::touchCancelled(const engine::Vec2& point, int id) {
    touch(engine::EventTouch::Phase::Cancelled, point, id);
}

void EngineHarness::tap(const engine::Vec2& point, int id) {
    // Both events go out without a frame between them, so no time passes during the press.
    touchBegan(point, id);
    touchEnded(point, id);
}

void EngineHarness::keyPressed(engine::KeyCode code) {
    engine::EventKeyboard event(code, true);
    director().getEventDispatcher()->dispatchEvent(&event);
}

void EngineHarness::keyReleased(engine::KeyCode code) {
    engine::EventKeyboard event(code, false);
    director().getEventDispatcher()->dispatchEvent(&event);
}

void EngineHarness::key(engine::KeyCode code) {
    keyPressed(code);
    keyReleased(code);
}

bool EngineHarness::focus(engine::ui::EditBox* box) {
    if (!box) return false;
    // The tap goes to the middle of the box, turned into world coordinates: for a box of 200 by 60
    // that is its own point (100, 30). It travels through the dispatcher like any other touch, so
    // the result tells whether the box really took it.
    const engine::Size& size = box->getContentSize();
    tap(box->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return box->isEditing();
}

bool EngineHarness::type(const std::string& text) {
    // The text goes to whichever box is being edited, so focus() comes first; with none, nothing
    // happens and the result is false. backspace() and pressReturn() follow the same rule.
    engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox();
    if (!box) return false;
    box->insertText(text);
    return true;
}

bool EngineHarness::backspace() {
    engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox();
    if (!box) return false;
    box->deleteBackward();
    return true;
}

bool EngineHarness::pressReturn() {
    engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox();
    if (!box) return false;
    box->returnPressed();
    return true;
}

bool EngineHarness::waitFor(const std::function<bool()>& predicate, std::chrono::milliseconds realTimeLimit) {
    // Measured on the steady clock, since the virtual one stands still here: no frames are run, so
    // a condition that needs engine time will not come true by waiting.
    const auto deadline = std::chrono::steady_clock::now() + realTimeLimit;
    while (true) {
        // Other threads may hand their results over through the main thread's queue, so it is
        // emptied before each look at the condition. The condition is checked at least once, even
        // with a limit of zero.
        pump();
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return predicate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

engine::SoftwareRenderer& EngineHarness::useSoftwareRenderer() {
    // installed_ is a plain pointer to a renderer the director owns. It is compared with the
    // director's present one before use, since the director may have been given another in the
    // meantime.
    if (installed_ && director().getRenderer() == installed_) return *installed_;
    // Takes over the renderer that render() may have made, or makes one. After the move renderer_
    // is empty, and installed_ alone refers to the object.
    auto renderer = renderer_ ? std::move(renderer_) : std::make_unique<engine::SoftwareRenderer>();
    installed_ = renderer.get();
    director().setRenderer(std::move(renderer));
    return *installed_;
}

const engine::FrameBuffer& EngineHarness::render() {
    // Two cases: the software renderer is already the director's and draws directly, or it is lent
    // to the director for this one draw and the previous renderer is kept in `recording`.
    engine::SoftwareRenderer* renderer = installed_ && director().getRenderer() == installed_ ? installed_ : nullptr;
    std::unique_ptr<engine::Renderer> recording;
    if (!renderer) {
        if (!renderer_) renderer_ = std::make_unique<engine::SoftwareRenderer>();
        // The plain pointer is taken before the move below empties renderer_.
        renderer = renderer_.get();
        recording = director().setRenderer(std::move(renderer_));
    }
    renderer->beginFrame();
    if (engine::Scene* running = director().getRunningScene())
        running->visit(renderer, engine::AffineTransform::identity(), 0);
    // Drawn over the scene as a frame draws it.
    if (engine::Node* overlay = director().getOverlayNode())
        overlay->visit(renderer, engine::AffineTransform::identity(), 0);
    renderer->render();
    if (recording) {
        // The recording renderer comes back; the software one stays ours.
        std::unique_ptr<engine::Renderer> back = director().setRenderer(std::move(recording));
        // What comes back is the renderer lent above, which is why the cast to the software type
        // holds. The frame returned below belongs to it and changes with the next render().
        renderer_.reset(static_cast<engine::SoftwareRenderer*>(back.release()));
    }
    return renderer->frame();
}

engine::Color4B EngineHarness::pixel(int x, int y) const {
    // Reads the last frame drawn and draws nothing itself. renderer_ is set when the renderer was
    // lent for the draw, and empty when it is installed. With neither, the answer is fully
    // transparent black.
    const engine::SoftwareRenderer* renderer = renderer_ ? renderer_.get() : installed_;
    return renderer ? renderer->pixel(x, y) : engine::Color4B(0, 0, 0, 0);
}

std::string EngineHarness::artefactsFolder() { return std::string(ZV_BUILD_DIR) + "/test-artefacts/"; }

std::string EngineHarness::screenshot(const std::string& name) {
    render();
    checkAgainstWholeFrame(name);
    std::error_code error;
    // An error here is not reported by itself; without the folder the saving below fails, and the
    // caller gets an empty path.
    std::filesystem::create_directories(artefactsFolder(), error);
    const std::string path = artefactsFolder() + name + ".png";
    const engine::SoftwareRenderer* renderer = renderer_ ? renderer_.get() : installed_;
    // The path is returned only when the picture was written; an empty string means it was not.
    return renderer && renderer->saveFrame(path) ? path : std::string();
}

void EngineHarness::checkAgainstWholeFrame(const std::string& name) const {
    const engine::SoftwareRenderer* renderer = renderer_ ? renderer_.get() : installed_;
    if (!renderer) return;
    // The frame was drawn on the renderer's threads over the last one; the
    // same commands drawn whole on one thread must give every pixel again.
    const engine::FrameBuffer& frame = renderer->frame();
    const engine::FrameBuffer whole = renderer->drawnWhole(1);
    // Sizes are compared first, since the loops below use the coordinates of one frame to read the
    // other.
    if (whole.width() != frame.width() || whole.height() != frame.height()) {
        ADD_FAILURE() << "screenshot " << name << ": the frame drawn whole has another size";
        return;
    }
    // The usual way out: the loops run only to find where two unequal frames differ.
    if (whole.pixels() == frame.pixels()) return;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != whole.pixel(x, y)) {
                // The first differing pixel, row by row, is enough; going on could add a failure
                // for every pixel. ADD_FAILURE does not stop the test, so screenshot() still saves
                // the picture for a look at it.
                ADD_FAILURE() << "screenshot " << name << ": pixel (" << x << ", " << y
                              << ") differs from the frame drawn whole on one thread";
                return;
            }
}

}  // namespace testing_support
