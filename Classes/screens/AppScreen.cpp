/*
 * Allocates the layer without throwing and sets up the engine layer before the transition
 * controller; a failed allocation skips init() and is reported to finishCreate().
 */
#include "screens/AppScreen.h"

#include "engine/Create.h"

#include <new>

namespace zv {

AppScreen* AppScreen::create() {
    auto* screen = new (std::nothrow) AppScreen();
    return engine::finishCreate(screen, screen && screen->init());
}

AppScreen::AppScreen() : lockScreen(this) {}

AppScreen::~AppScreen() = default;

bool AppScreen::init() {
    if (!engine::Layer::init()) return false;
    transitionCtrl.init(this);
    return true;
}

}  // namespace zv
