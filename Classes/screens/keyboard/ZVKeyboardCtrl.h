#pragma once

#include <functional>

namespace engine {
class EventListenerKeyboard;
}

namespace zv {

// The engine's key events as two listeners, each given a pointer to the
// int key code (6: the back key, which the engine shares with escape).
// Main thread only.
class ZVKeyboardCtrl {
public:
    using Listener = std::function<void(void*)>;
    static constexpr int kBackKey = 6;

    static ZVKeyboardCtrl* getInstance();

    // Listens to the keys on the root screen; called once, after it exists.
    // The listener goes with the root screen.
    void init();
    // Each replaces the listener; there is one of each.
    void addKeyUpListener(Listener listener) { keyUpListener = std::move(listener); }
    void addKeyDownListener(Listener listener) { keyDownListener = std::move(listener); }
    // As if that key had been released.
    void sendKeyUp(int keyCode);

private:
    ZVKeyboardCtrl() = default;

    Listener keyUpListener;
    Listener keyDownListener;
    engine::EventListenerKeyboard* listener = nullptr;
};

}  // namespace zv
