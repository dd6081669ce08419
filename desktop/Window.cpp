/*
 * Joins an SDL window to the engine in both directions. SDL events are polled on the caller's
 * thread and become engine touches, back-key events, text edits and pause or resume notices.
 * Finished frames go the other way, through a streaming texture whose uploads and redraws are
 * decided by plan_. Mouse input is reduced to one finger: pressed_ says whether it is down, and
 * each press begun is closed by an end or a cancel. open() returns null when there is no usable
 * desktop, and the caller goes on without a window.
 */
#include "desktop/Window.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"
#include "engine/input/Touch.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/ui/EditBox.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace desktop {
namespace {

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

void sendKey(bool pressed) {
    engine::EventKeyboard event(engine::KeyCode::KEY_BACK, pressed);
    dispatcher()->dispatchEvent(&event);
}

}  // namespace

std::unique_ptr<Window> Window::open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log("Window: no display (%s); running headless", SDL_GetError());
        return nullptr;
    }
    // SDL falls back to drivers that show nothing (offscreen, a console
    // framebuffer) when no desktop is reachable; such a window would run
    // until closed with nobody to close it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        engine::log("Window: no desktop display (video driver %s); running headless", driver ? driver : "none");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Made before the SDL window so that the early return below runs the destructor, which gives
    // back the video subsystem and whatever was created. The returns above have no object yet and
    // must do without it.
    std::unique_ptr<Window> made(new Window());
    float scale = options.scale;
    // No positive scale asked for: the frame is fitted into 95% of the usable desktop and never
    // enlarged. A 1080x1920 frame on a usable 1920x1040 gets min(1, 1.689, 0.5146), so the window
    // is 556x988. The negated test also catches NaN.
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, options.frameWidth, options.frameHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(options.frameWidth),
                          0.95f * static_cast<float>(usable.h) / static_cast<float>(options.frameHeight)});
        if (!(scale > 0)) scale = 1;
    }
    made->scale_ = scale;
    const int width = std::max(1, static_cast<int>(std::lround(options.frameWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(options.frameHeight * scale)));
    made->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_SHOWN);
    if (made->window_) made->renderer_ = SDL_CreateRenderer(made->window_, -1, 0);
    // Second try with SDL's software renderer when the default choice gives none.
    if (made->window_ && !made->renderer_)
        made->renderer_ = SDL_CreateRenderer(made->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!made->renderer_) {
        engine::log("Window: no window can be opened (%s); running headless", SDL_GetError());
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it must be set before the first present()
    // makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    engine::log("Window: %dx%d, %.3g window pixels a frame pixel", width, height, static_cast<double>(scale));
    return made;
}

// Torn down in reverse order of creation: the texture belongs to the renderer and the renderer to
// the window. The touch object was retained in touch() and is released here.
Window::~Window() {
    if (finger_) finger_->release();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last of SDL's users: what it keeps for the process (its D-Bus
    // connection among others) goes too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

uint32_t Window::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// Two steps: dividing by scale_ turns window pixels into frame pixels (at scale 0.5, window x 100
// is frame x 200), then the inverse of the renderer's mapping turns those into design coordinates.
// The mapping is asked for on each call, so a change of it takes effect at once.
engine::Vec2 Window::toDesign(float windowX, float windowY) const {
    int width = 0, height = 0;
    const engine::PixelTransform toFrame = engine::SoftwareRenderer::frameMapping(width, height);
    engine::PixelTransform toDesign;
    toFrame.inverse(toDesign);
    const double x = windowX / scale_, y = windowY / scale_;
    return engine::Vec2(static_cast<float>(toDesign.applyX(x, y)), static_cast<float>(toDesign.applyY(x, y)));
}

// One Touch object serves for the life of the window; a new press restarts it and the other phases
// move it. The point is kept in lastPoint_ for endings that come without a position of their own.
void Window::touch(int phase, const engine::Vec2& point) {
    const auto kind = static_cast<engine::EventTouch::Phase>(phase);
    if (!finger_) {
        finger_ = engine::Touch::create(0, point);
        finger_->retain();
    } else if (kind == engine::EventTouch::Phase::Began) {
        finger_->restart(point);
    } else {
        finger_->moveTo(point);
    }
    lastPoint_ = point;
    engine::EventTouch event(kind, {finger_});
    dispatcher()->dispatchEvent(&event);
}

// Closes a press whose release was not seen, at the last known point. Does nothing when no press
// is held, so callers need not check first.
void Window::endHeldTouch() {
    if (!pressed_) return;
    pressed_ = false;
    SDL_CaptureMouse(SDL_FALSE);
    touch(static_cast<int>(engine::EventTouch::Phase::Ended), lastPoint_);
}

// Returns true when the key belongs to text editing and must not reach the game as the back key.
// While a box is being edited that holds for all keys, including those that do nothing in it.
bool Window::editKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    if (event.type == SDL_KEYUP) {
        // Return or Escape may have closed the box on the way down, so its release is recognised
        // by the remembered key. Without that, releasing Escape would send the game a back-key
        // release with no press before it.
        if (key != editingKeyUp_) return engine::ui::EditBox::getEditingBox() != nullptr;
        editingKeyUp_ = 0;
        return true;
    }
    engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox();
    if (!box) return false;
    switch (key) {
    case SDLK_BACKSPACE: box->deleteBackward(); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // A held key repeats; one press must confirm or close only once. Backspace above does
        // repeat, to delete on.
        if (event.key.repeat) break;
        editingKeyUp_ = key;
        box->returnPressed();
        break;
    case SDLK_ESCAPE:
        if (event.key.repeat) break;
        editingKeyUp_ = key;
        box->closeKeyboard();
        break;
    default: break;
    }
    return true;
}

bool Window::setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    engine::log("Window: the clipboard cannot be set (%s)", SDL_GetError());
    return false;
}

bool Window::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    return !closed_;
}

void Window::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_MOUSEBUTTONDOWN:
        // Presses that SDL makes up from a touch screen are left out; the left mouse button alone
        // acts as the finger.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        // A second press while one is held means the release was missed, so the old touch is ended
        // before the new one begins.
        if (pressed_) endHeldTouch();
        // The click taker is asked first. If it takes the press, the game sees no touch, and
        // takenPress_ sends the matching release to the taker as well.
        if (clickTaker_ &&
            clickTaker_(toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), false)) {
            takenPress_ = true;
            break;
        }
        pressed_ = true;
        // Capture keeps motion and release events coming while the pointer is dragged outside the
        // window.
        SDL_CaptureMouse(SDL_TRUE);
        touch(static_cast<int>(engine::EventTouch::Phase::Began),
              toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (!pressed_) break;
        // Released where no event reached us: the touch ends where it was.
        if (!(event.motion.state & SDL_BUTTON_LMASK)) {
            endHeldTouch();
            break;
        }
        touch(static_cast<int>(engine::EventTouch::Phase::Moved),
              toDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        if (takenPress_) {
            takenPress_ = false;
            if (clickTaker_)
                clickTaker_(toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), true);
            break;
        }
        if (!pressed_) break;
        pressed_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        touch(static_cast<int>(engine::EventTouch::Phase::Ended),
              toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (editKey(event)) break;
        if (event.key.repeat) break;
        // Reached only when no text is being edited: both keys then act as the back key, pressed
        // and released.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE)
            sendKey(event.type == SDL_KEYDOWN);
        break;
    // The streaming texture is not a render target and keeps its pixels, so drawing the window
    // again is enough.
    case SDL_RENDER_TARGETS_RESET: plan_.redrawWindow(); break;
    case SDL_RENDER_DEVICE_RESET:
        // The device's textures are gone; the next frame makes one anew.
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        plan_.textureLost();
        break;
    case SDL_TEXTINPUT:
        if (engine::ui::EditBox* box = engine::ui::EditBox::getEditingBox()) box->insertText(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED: plan_.redrawWindow(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may now go to another window, so neither kind of press is left waiting
            // for it. The game gets a cancel, not an end, so that losing focus does not count as a
            // tap.
            takenPress_ = false;
            if (pressed_) {
                pressed_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                touch(static_cast<int>(engine::EventTouch::Phase::Cancelled), lastPoint_);
            }
            break;
        case SDL_WINDOWEVENT_ENTER:
            // The button may have been let go outside; its present state is asked for when the
            // pointer comes back.
            if (pressed_ && !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) endHeldTouch();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // minimised_ pairs the two notices: a repeated minimise is ignored, and a restore from
            // the maximised state does not send a resume without a pause.
            if (minimised_) break;
            minimised_ = true;
            if (engine::Application* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
            dispatcher()->dispatchCustomEvent("ZV_EVENT_APP_PAUSE");
            break;
        case SDL_WINDOWEVENT_RESTORED:
            plan_.redrawWindow();
            if (!minimised_) break;
            minimised_ = false;
            if (engine::Application* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
            dispatcher()->dispatchCustomEvent("ZV_EVENT_APP_RESUME");
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void Window::present(const engine::FrameBuffer& frame) {
    present(frame, PresentPlan::Box{0, 0, frame.width(), frame.height()});
}

void Window::present(const engine::FrameBuffer& frame, const PresentPlan::Box& changed) {
    if (!renderer_ || frame.empty()) return;
    // The texture has to match the frame's size exactly. A new one holds no pixels yet, so the
    // plan is told to send the whole frame whatever `changed` says.
    if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                     frame.height());
        textureWidth_ = frame.width();
        textureHeight_ = frame.height();
        plan_.textureLost();
        // With no texture the test above is true again on the next frame, which makes another
        // attempt.
        if (!texture_) return;
    }
    const PresentPlan::Step step = plan_.next(frame.width(), frame.height(), changed);
    if (!step.upload.empty()) {
        const SDL_Rect rect{step.upload.x0, step.upload.y0, step.upload.x1 - step.upload.x0,
                            step.upload.y1 - step.upload.y0};
        // Byte offset of the rectangle's first pixel at four bytes a pixel: in a frame 100 wide,
        // x0 = 10 and y0 = 2 give (200 + 10) * 4 = 840. The pitch passed below is that of the full
        // frame row, not of the rectangle.
        const size_t first = (static_cast<size_t>(step.upload.y0) * static_cast<size_t>(frame.width()) +
                              static_cast<size_t>(step.upload.x0)) * 4;
        if (SDL_UpdateTexture(texture_, &rect, frame.pixels().data() + first, frame.width() * 4) != 0) {
            // next() has already noted this frame as taken, so the plan must be told otherwise.
            // The next frame then goes up whole, which also makes it be shown.
            plan_.textureLost();
            return;
        }
        uploadedPixels_ += static_cast<uint64_t>(step.upload.area());
    }
    // Nothing was uploaded and the window did not ask for a redraw: what is on screen is still
    // right.
    if (!step.present) return;
    // What a present leaves behind is undefined: the whole window is drawn.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    ++presents_;
}

}  // namespace desktop
