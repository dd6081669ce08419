/*
 * Drives each frame and owns the services, scenes and view it needs. mainLoop() runs queued
 * functions and scheduled callbacks, then switches scene if one is waiting, draws, and finally
 * drains the autorelease pool. A requested scene waits in nextScene_ with a reference already
 * held, and setNextScene() moves that reference to runningScene_. reset() tears all this down and
 * builds fresh services.
 */
#include "engine/app/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <utility>
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/app/Scheduler.h"

namespace engine {
namespace {
const Size kDefaultVisibleSize(1080, 1920);
}

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director() : visibleSize_(kDefaultVisibleSize) { createServices(); }

void Director::createServices() {
    scheduler_ = std::make_unique<Scheduler>();
    actionManager_ = new ActionManager(scheduler_.get());
    // The callback captures these two objects rather than reading the members, so it stays with
    // its own pair when reset() puts new services in the members.
    ActionManager* actions = actionManager_;
    Scheduler* scheduler = scheduler_.get();
    scheduler_->scheduleUpdate([actions, scheduler](float) { actions->update(scheduler->getFrameDelta()); },
                               actionManager_, Scheduler::kPrioritySystem, false);
    eventDispatcher_ = std::make_unique<EventDispatcher>();
    renderer_ = std::make_unique<Renderer>();
}

void Director::mainLoop(double dt) {
    // A nested frame could switch scenes or drain the pool while the outer frame is still using
    // those objects.
    if (inFrame_) {
        log("Director::mainLoop: called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    if (dt < 0) dt = 0;
    deltaTime_ = dt;
    // The clock advances even while animation is stopped; scheduling and drawing do not.
    Clock::advance(dt);
    if (animating_) {
        ++totalFrames_;
        scheduler_->beginFrame(dt);
        mainThreadQueue_.run();
        scheduler_->runFrame();
        // Switching after the callbacks means a scene replaced by one of them is not torn down
        // while they run, and the new scene is drawn in this same frame.
        if (nextScene_) setNextScene();
        renderer_->beginFrame();
        if (runningScene_) runningScene_->visit(renderer_.get(), AffineTransform::identity(), 0);
        if (overlay_) overlay_->visit(renderer_.get(), AffineTransform::identity(), 0);
        renderer_->render();
    }
    // Drained last so that autoreleased objects survive the frame that made them, and also while
    // stopped so that they do not pile up.
    AutoreleasePool::getInstance().clear();
    inFrame_ = false;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    // Inside a frame the switch is left to mainLoop(). The two methods cannot call each other
    // endlessly: this one forwards only with a running scene, replaceScene() only without one.
    if (runningScene_ && inFrame_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // Retaining first keeps the scene alive when it is the very one already waiting and its old
    // reference is dropped next.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

// Requires a waiting scene, as next is used without a null check. The old scene completes its exit
// callbacks before the new one enters.
void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    runningScene_ = nullptr;
    if (old && old != next) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // Set before the enter callbacks, so a replaceScene() made in them finds a running scene and
    // leaves its request for a later frame.
    runningScene_ = next;
    if (next != old) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // When the running scene was requested again it holds two references, and this drops the
    // surplus one; otherwise it gives up the old scene.
    if (old) old->release();
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() { animating_ = true; }

void Director::end() {
    if (!endRequested_) log("Director: the main loop ends");
    endRequested_ = true;
}

int Director::addPurgeCachedDataHook(std::function<void()> hook) {
    // An empty function is not stored, and its id is 0.
    if (!hook) return 0;
    const int id = nextPurgeHookId_++;
    purgeHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removePurgeCachedDataHook(int id) {
    for (auto it = purgeHooks_.begin(); it != purgeHooks_.end(); ++it) {
        if (it->first == id) {
            purgeHooks_.erase(it);
            return;
        }
    }
}

void Director::purgeCachedData() {
    // Frames first: they hold the textures the second pass may drop.
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
    // Iterating over a copy lets a hook add or remove hooks; one removed during the pass still
    // runs in it.
    const auto hooks = purgeHooks_;
    for (const auto& [id, hook] : hooks) hook();
}

Size Director::getWinSize() const { return glView_ ? glView_->getDesignResolutionSize() : visibleSize_; }

void Director::setOpenGLView(GLView* view) {
    if (view == glView_) {
        // Setting the same view again only rereads its visible size and origin.
        updateFromOpenGLView();
        return;
    }
    if (view) view->retain();
    if (glView_) glView_->release();
    glView_ = view;
    updateFromOpenGLView();
}

void Director::updateFromOpenGLView() {
    if (!glView_) return;
    visibleSize_ = glView_->getVisibleSize();
    visibleOrigin_ = glView_->getVisibleOrigin();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

// The caller receives the previous renderer. Passing null installs a plain one, because mainLoop()
// uses renderer_ without checking it.
std::unique_ptr<Renderer> Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    std::unique_ptr<Renderer> old = std::move(renderer_);
    renderer_ = renderer ? std::move(renderer) : std::make_unique<Renderer>();
    return old;
}

void Director::runOnMainThread(std::function<void()> function, const void* owner) {
    mainThreadQueue_.push(std::move(function), owner);
}

void Director::removeAllRunOnMainThread() { mainThreadQueue_.clear(); }

void Director::removeRunOnMainThreadOf(const void* owner) { mainThreadQueue_.clear(owner); }

void Director::setMainThreadPushObserver(std::function<void()> observer) {
    mainThreadQueue_.setPushObserver(std::move(observer));
}

size_t Director::waitingMainThreadFunctions() const { return mainThreadQueue_.size(); }

// Runs waiting functions outside the frame sequence; while animation is stopped they stay queued.
void Director::pumpMainThreadQueue() {
    if (animating_) mainThreadQueue_.run();
}

void Director::setOverlayNode(Node* node) {
    // Retained before the old one is released, so setting the current overlay again cannot destroy
    // it.
    if (node) node->retain();
    if (overlay_) overlay_->release();
    overlay_ = node;
}

void Director::reset() {
    // Resetting here would destroy the scheduler and renderer that the running frame is still
    // using.
    if (inFrame_) {
        log("Director::reset: called from inside a frame; ignored");
        return;
    }
    mainThreadQueue_.clear();
    setOverlayNode(nullptr);
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (Scene* old = runningScene_) {
        runningScene_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    // The new services take over before the old ones go, so that nodes
    // released while the old ones are destroyed find empty ones.
    std::unique_ptr<Scheduler> oldScheduler = std::move(scheduler_);
    // Held by reference count rather than by unique_ptr, so it needs the explicit release below,
    // made before the scheduler it was built with goes.
    ActionManager* oldActions = actionManager_;
    std::unique_ptr<EventDispatcher> oldDispatcher = std::move(eventDispatcher_);
    std::unique_ptr<Renderer> oldRenderer = std::move(renderer_);
    createServices();
    oldActions->release();
    oldDispatcher.reset();
    oldScheduler.reset();
    oldRenderer.reset();
    AutoreleasePool::getInstance().clear();
    // Cleared a second time because the teardown above may have queued more functions.
    mainThreadQueue_.clear();

    if (glView_) {
        glView_->release();
        glView_ = nullptr;
    }
    visibleSize_ = kDefaultVisibleSize;
    visibleOrigin_ = Vec2();
    animationInterval_ = 1.0 / 60;
    deltaTime_ = 0;
    totalFrames_ = 0;
    animating_ = true;
    endRequested_ = false;
    Node::resetOrderOfArrivalCounter();
}

}  // namespace engine
