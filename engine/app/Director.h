#pragma once

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

// The frame loop and the engine's process-wide services.
//
// mainLoop(dt), once per frame on the main thread:
//   1. the engine clock advances by dt (virtual clock only; the wall clock
//      runs by itself);
//   while the frame loop runs (not stopped):
//   2. the functions queued for the main thread run, in push order;
//   3. the scheduler: per-node updates, the actions (at system priority,
//      first), then the due timers;
//   4. a scene given to replaceScene takes over;
//   5. the running scene is visited, then the overlay node, and their draw
//      commands rendered;
//   always:
//   6. the autorelease pool drains.
class Director {
public:
    static Director* getInstance();

    void mainLoop(double dt);

    // Outside a frame the scene takes over at once (the running one leaves
    // with clean-up); inside a frame it waits as replaceScene does.
    void runWithScene(Scene* scene);
    // The scene takes over in the next frame (step 4 below).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // A node drawn over whatever scene runs (a host's own panels); retained,
    // null removes it. Set it outside a frame.
    void setOverlayNode(Node* node);
    Node* getOverlayNode() const { return overlay_; }

    // While stopped, frames run no queued function, timer or action and
    // draw nothing; the pool still drains.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // Records that the main loop should end; the host stops calling mainLoop.
    void end();
    bool isEndRequested() const { return endRequested_; }

    // Drops cached data nobody uses any more (textures, sprite frames):
    // runs every registered hook in registration order.
    int addPurgeCachedDataHook(std::function<void()> hook);
    void removePurgeCachedDataHook(int id);
    void purgeCachedData();

    // The visible size and origin follow the attached view; without one
    // (or until the view changes again) they are as set here.
    void setVisibleSize(const Size& size) { visibleSize_ = size; }
    const Size& getVisibleSize() const { return visibleSize_; }
    void setVisibleOrigin(const Vec2& origin) { visibleOrigin_ = origin; }
    const Vec2& getVisibleOrigin() const { return visibleOrigin_; }
    // The design size; the visible size until a view is attached.
    Size getWinSize() const;

    // The view the game draws into, retained. Attaching it, and every later
    // change of its frame size or design resolution, sets the visible size
    // and origin from it. Null detaches the view and keeps the last values.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return glView_; }
    // Called by the attached view when its sizes change.
    void updateFromOpenGLView();

    // The host's frame interval (1/60 s unless set).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    // Null installs a recording renderer; returns the one replaced.
    std::unique_ptr<Renderer> setRenderer(std::unique_ptr<Renderer> renderer);

    // Any thread: runs `function` on the main thread at the next frame, in
    // one order with everything else queued. `owner` tags it for
    // removeRunOnMainThreadOf (see MainThreadQueue).
    void runOnMainThread(std::function<void()> function, const void* owner = nullptr);
    // Drops every function still waiting, whoever queued it.
    void removeAllRunOnMainThread();
    // Drops the waiting functions queued with `owner` only.
    void removeRunOnMainThreadOf(const void* owner);
    size_t waitingMainThreadFunctions() const;
    // Told of every runOnMainThread, on the calling thread (see
    // MainThreadQueue::setPushObserver); null: none.
    void setMainThreadPushObserver(std::function<void()> observer);
    // Runs the waiting functions now, without time passing (tests); nothing
    // while the frame loop is stopped.
    void pumpMainThreadQueue();

    // Frames run by mainLoop since the last reset.
    uint64_t getTotalFrames() const { return totalFrames_; }
    double getDeltaTime() const { return deltaTime_; }

    // Back to a fresh engine: the running scene leaves (with clean-up), and
    // new scheduler, action manager, event dispatcher and renderer replace
    // the old; the main-thread queue is emptied; the loop runs again; size,
    // interval and counters return to their defaults and the view is
    // detached. Purge hooks stay:
    // they belong to process-wide caches.
    void reset();

private:
    Director();
    ~Director() = delete;

    void createServices();
    void setNextScene();

    Size visibleSize_;
    Vec2 visibleOrigin_;
    double animationInterval_ = 1.0 / 60;
    double deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
    bool animating_ = true;
    bool endRequested_ = false;
    bool inFrame_ = false;

    GLView* glView_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Node* overlay_ = nullptr;

    std::unique_ptr<Scheduler> scheduler_;
    ActionManager* actionManager_ = nullptr;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    MainThreadQueue mainThreadQueue_;

    std::vector<std::pair<int, std::function<void()>>> purgeHooks_;
    int nextPurgeHookId_ = 1;
};

}  // namespace engine
