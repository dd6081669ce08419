/*
 * Routes requests about screens to the root screen that AppScreenCtrl holds at the moment of the
 * call. The root screen is looked up anew each time and never stored; without one the call logs
 * and gives false, an empty text or no effect. Named transitions also notify beginListener and
 * endListener, while makeTransitionBack() passes on the caller's callback alone.
 */
#include "core/flow/ZVScreens.h"

#include "core/log/ZVLog.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/states/ScreenState.h"

#include <atomic>

namespace zv {
namespace {

// Not owned: nothing here deletes the installed object, so it must live as long as callers may
// reach it. Null selects the built-in instance.
std::atomic<ZVScreens*> installed{nullptr};

AppScreen* rootScreen() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    if (!screen) ZV_LOG("--- screens: no root screen");
    return screen;
}

}  // namespace

ZVScreens* ZVScreens::getInstance() {
    if (ZVScreens* screens = installed.load(std::memory_order_acquire)) return screens;
    static ZVScreens instance;
    return &instance;
}

void ZVScreens::setInstance(ZVScreens* screens) { installed.store(screens, std::memory_order_release); }

bool ZVScreens::makeTransition(const std::string& name) { return makeTransitionWithListener(name, Callback()); }

bool ZVScreens::makeTransitionWithListener(const std::string& name, const Callback& listener) {
    if (beginListener) beginListener(nullptr);
    AppScreen* screen = rootScreen();
    if (!screen) return false;
    // The caller's listener is copied into the lambda, but `this` is held as a plain pointer, so
    // this object must outlive the transition. endListener runs before the caller's listener.
    return screen->makeTransition(name, [this, listener](void*) {
        if (endListener) endListener(nullptr);
        if (listener) listener(nullptr);
    });
}

bool ZVScreens::makeTransitionBack(const Callback& onEnd) {
    AppScreen* screen = rootScreen();
    return screen && screen->getTransitionCtrl().makeTransitionBack(onEnd);
}

void ZVScreens::clear() {
    if (AppScreen* screen = rootScreen()) screen->clear();
}

std::string ZVScreens::getCurrentScreenStateName() {
    AppScreen* screen = rootScreen();
    ScreenState* state = screen ? screen->getCurrentState() : nullptr;
    return state ? state->getId() : std::string();
}

bool ZVScreens::isTransitionPerforming() {
    AppScreen* screen = rootScreen();
    return screen && screen->getTransitionCtrl().isTransitionPerforming();
}

std::string ZVScreens::getPerformingTransitionSrcState() {
    AppScreen* screen = rootScreen();
    return screen ? screen->getTransitionCtrl().getPerformingTransitionSrcState() : std::string();
}

std::string ZVScreens::getPerformingTransitionDstState() {
    AppScreen* screen = rootScreen();
    return screen ? screen->getTransitionCtrl().getPerformingTransitionDstState() : std::string();
}

void ZVScreens::fadeDarkBackground() {
    if (AppScreen* screen = rootScreen()) screen->fadeDarkBackground();
}

void ZVScreens::fadeNormalBackground() {
    if (AppScreen* screen = rootScreen()) screen->fadeNormalBackground();
}

}  // namespace zv
