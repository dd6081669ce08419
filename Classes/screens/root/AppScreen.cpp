/*
 * Builds the root layer and keeps track of the screen state it is in. init sets the empty state,
 * then the background, then the transition controller, and initialises the screens last because
 * they expect the transitions to be set up. Transitions start from the current state, so both
 * clearing methods fall back to the empty state after releasing widgets, leaving no removed screen
 * as a source.
 */
#include "screens/root/AppScreen.h"

#include "core/log/ZVLog.h"
#include "screens/states/ScreenState.h"
#include "ui/FadableImage.h"

#include "engine/base/Create.h"
#include "engine/app/Director.h"

#include <new>

namespace zv {

AppScreen* AppScreen::create() {
    auto* screen = new (std::nothrow) AppScreen();
    // A failed allocation passes through here too: the && skips init() on null and hands over
    // false.
    return engine::finishCreate(screen, screen && screen->init());
}

// The screen set and the lock receive this object before init() has run, while it is still being
// constructed.
AppScreen::AppScreen() : screenSet(ScreenSet::make(*this)), lockScreen(this) {}

AppScreen::~AppScreen() = default;

bool AppScreen::init() {
    if (!engine::Layer::init()) return false;
    // Set early because makeTransition uses currentState without a null test.
    currentState = &screenSet->emptyState();

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background = FadableImage::create();
    if (!background) return false;
    background->setFadeDuration(1.0f);
    background->setImage(kNormalBackground);
    const engine::Size picture = background->getContentSize();
    // Each axis on its own, so the picture fills the visible area exactly.
    backgroundScale = engine::Vec2(picture.width > 0 ? visible.width / picture.width : 1.0f,
                                   picture.height > 0 ? visible.height / picture.height : 1.0f);
    // A 1000 by 500 picture on a 1200 by 900 area gets scales 1.2 and 1.8; an axis on which the
    // picture has no size keeps 1.
    background->setScaleX(backgroundScale.x);
    background->setScaleY(backgroundScale.y);
    addChild(background);

    transitionCtrl.init(this);
    screenSet->initScreens();
    return true;
}

bool AppScreen::makeTransition(const std::string& name) {
    return transitionCtrl.makeTransition(currentState->getId(), name);
}

bool AppScreen::makeTransition(const std::string& name, const Callback& onEnd) {
    return transitionCtrl.makeTransition(currentState->getId(), name, onEnd, true);
}

void AppScreen::clear() {
    screenSet->clearScreens();
    currentState = &screenSet->emptyState();
}

void AppScreen::clearCurrentScreenState() {
    // A state without a view has nothing to remove, but the empty state still becomes current.
    if (ScreenView* view = currentState ? currentState->getScreenView() : nullptr) removeScreenView(*view);
    currentState = &screenSet->emptyState();
}

void AppScreen::removeScreenView(ScreenView& view) {
    // The widgets leave the layer while the view still holds them; clear then lets them go.
    view.getScreenWidgets().removeFromScreen(this);
    view.getScreenWidgets().clear();
}

void AppScreen::fadeDarkBackground() {
    if (backgroundMode == DarkBackground) return;
    // The mode changes as the fade starts, so a repeated call during the fade does not start it
    // again.
    backgroundMode = DarkBackground;
    background->fadeToImage(kDarkBackground);
}

void AppScreen::fadeNormalBackground() {
    if (backgroundMode == NormalBackground) return;
    backgroundMode = NormalBackground;
    background->fadeToImage(kNormalBackground);
}

}  // namespace zv
