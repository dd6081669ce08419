/*
 * Passes the engine's key events on to two replaceable listeners. A press goes straight to the
 * down listener, while a release and a direct sendKeyUp call share one path to the up listener.
 * init ties the engine listener to the root screen and registers nothing if that screen could not
 * be built.
 */
#include "screens/keyboard/ZVKeyboardCtrl.h"

#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"

namespace zv {

ZVKeyboardCtrl* ZVKeyboardCtrl::getInstance() {
    static ZVKeyboardCtrl instance;
    return &instance;
}

void ZVKeyboardCtrl::init() {
    AppScreen* root = AppScreenCtrl::getInstance()->get();
    if (!root) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](engine::KeyCode code, engine::Event*) {
        int keyCode = static_cast<int>(code);
        // Calls a copy, so a listener that replaces itself does not destroy the function that is
        // running. The pointer is to a local and is good for the length of the call.
        if (Listener down = keyDownListener) down(&keyCode);
    };
    listener->onKeyReleased = [this](engine::KeyCode code, engine::Event*) { sendKeyUp(static_cast<int>(code)); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, root);
}

void ZVKeyboardCtrl::sendKeyUp(int keyCode) {
    if (Listener up = keyUpListener) up(&keyCode);
}

}  // namespace zv
