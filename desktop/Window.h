#pragma once

#include "desktop/PresentPlan.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {
class FrameBuffer;
class Touch;
}  // namespace engine

namespace desktop {

// The desktop window (SDL2): shows the frames the software renderer draws,
// scaled to fit, and turns the player's mouse and keys into the engine's
// input on the main thread.
//  - the left button is finger 0: down, moves and up become touch began,
//    moved and ended in design coordinates, the mouse captured while it is
//    down; a release outside the window still ends the touch, and losing
//    the focus while pressed cancels it;
//  - Escape and Backspace are the back key, except while an edit box has
//    the focus: then typed text goes into it, Backspace deletes, Return and
//    Escape end editing;
//  - a click taker set with setClickTaker (the alert panel) sees presses
//    first: one it takes reaches no touch listener;
//  - minimising and restoring call the application's background and
//    foreground callbacks and send "ZV_EVENT_APP_PAUSE" / "ZV_EVENT_APP_RESUME";
//  - closing the window ends the run (closed());
//  - a frame goes up to the window's texture only where it changed, and an
//    unchanged frame is not drawn again unless the window asks for it
//    (PresentPlan).
class Window {
public:
    struct Options {
        int frameWidth = 1080;
        int frameHeight = 1920;
        // Window pixels per frame pixel; 0 or less: fit the display.
        float scale = 0;
        std::string title = "Zevolant";
    };

    // Null, with a log line, when SDL's video does not start on a display
    // or no window can be opened: the host then runs headless.
    static std::unique_ptr<Window> open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every waiting event; false once the window was closed.
    bool handleEvents();
    void handleEvent(const SDL_Event& event);
    // Shows the frame; `changed` holds what changed since the frame shown
    // before (the renderer's redrawn rectangle). Without it: all of it.
    void present(const engine::FrameBuffer& frame, const PresentPlan::Box& changed);
    void present(const engine::FrameBuffer& frame);
    // Frames drawn to the window and shown, and frame pixels uploaded to its
    // texture, since it opened.
    uint64_t presents() const { return presents_; }
    uint64_t uploadedPixels() const { return uploadedPixels_; }

    bool closed() const { return closed_; }
    float scale() const { return scale_; }
    uint32_t windowId() const;
    // A point of the window (pixels from its top-left) in design coordinates.
    engine::Vec2 toDesign(float windowX, float windowY) const;
    bool touchHeld() const { return pressed_; }

    // Asked with a press's design point (released false) whether it takes
    // it; a taken press is shown again at its release (released true) and
    // never becomes a touch. Null: every press is the game's.
    using ClickTaker = std::function<bool(const engine::Vec2& point, bool released)>;
    void setClickTaker(ClickTaker taker) { clickTaker_ = std::move(taker); }

    // The system clipboard, for the Java part's "copyToClipboard"; false
    // with a log line when SDL cannot set it.
    static bool setClipboardText(const std::string& text);

private:
    Window() = default;
    void touch(int phase, const engine::Vec2& point);
    void endHeldTouch();
    // A key while an edit box has the focus; true when it was the box's.
    bool editKey(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    PresentPlan plan_;
    uint64_t presents_ = 0;
    uint64_t uploadedPixels_ = 0;
    float scale_ = 1;
    engine::Touch* finger_ = nullptr;
    bool pressed_ = false;
    engine::Vec2 lastPoint_;
    ClickTaker clickTaker_;
    bool takenPress_ = false;
    // The key whose press ended editing: its release is not the game's.
    int32_t editingKeyUp_ = 0;
    bool minimised_ = false;
    bool closed_ = false;
};

}  // namespace desktop
