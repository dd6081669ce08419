/*
 * Passes button taps and touches on the seal to the stored listeners, and passes the flow's values
 * on to the view. Taps are connected in init, provided the view already has its widgets. Calls
 * that reach into widgets check for them first; the others need only a view.
 */
#include "accountscreens/QSLoginHardScreenCtrl.h"

#include "accountscreens/QSLoginHardScreenView.h"
#include "core/config/Config.h"
#include "ui/buttons/CommonButtonWithLogo.h"

#include "engine/actions/Ease.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace zv {

void QSLoginHardScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<QSLoginHardScreenView*>(screenView);
    // The buttons and the seal are used at once, so the widgets must be built before init;
    // otherwise no taps are connected.
    if (view && view->hasWidgets()) {
        view->getFacebookButton()->setClickListener([this](engine::Ref*) { signupFacebookPressed(); });
        view->getEmailButton()->setClickListener([this](engine::Ref*) { signupEmailPressed(); });
        view->getNotifyMeButton()->setClickListener([this](engine::Ref*) { notifyMePressed(); });
        listenToSeal();
    }
    ScreenCtrl::init(screenView);
}

// Call only when the view has widgets: the seal is used without a check.
void QSLoginHardScreenCtrl::listenToSeal() {
    engine::Sprite* seal = view->getSealSprite();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, seal](engine::Touch* touch, engine::Event*) {
        if (!touch) return false;
        // The box is in the parent's space: so is the point.
        const engine::Vec2 point =
            seal->getParent() ? seal->getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        // Returning false leaves the touch to whatever else listens, while true claims it. The
        // listener is called as the touch begins, without waiting for the release.
        if (!seal->getBoundingBox().containsPoint(point)) return false;
        call(awkwardSealListener);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, seal);
}

// The notify button and the seal stay usable while sign-up is disabled.
void QSLoginHardScreenCtrl::setEnabled(bool enabled) {
    if (!view || !view->hasWidgets()) return;
    view->getFacebookButton()->setEnabled(enabled);
    view->getEmailButton()->setEnabled(enabled);
}

void QSLoginHardScreenCtrl::showAwkwardSeal() {
    if (!view || !view->hasWidgets()) return;
    engine::Sprite* seal = view->getSealSprite();
    // An earlier rise that is still running would go on moving the seal, so it is stopped before
    // the seal is put back at its start.
    seal->stopAllActions();
    seal->setPosition(view->getSealHiddenPosition());
    // The view builds the seal with opacity 0, so without this it would rise unseen.
    seal->setOpacity(255);
    // With a show time of 0.5 seconds the rise takes 1.5.
    const float seconds = kSealRiseShowTimes * Config::getInstance()->screenShowTime;
    seal->runAction(
        engine::Ease::create(engine::Easing::QuadraticOut, engine::MoveTo::create(seconds, view->getSealShownPosition())));
}

// The view fills the notify and limit texts from the hours and quiz count it holds at this moment.
// It also remembers the mode when it has no widgets, so a view is enough here.
void QSLoginHardScreenCtrl::setMode(int mode) {
    if (view) view->setMode(mode);
}

void QSLoginHardScreenCtrl::setMotifyTimeLeft(int hoursLeft, int minutesLeft) {
    if (view) view->setMotifyTimeLeft(hoursLeft, minutesLeft);
}

void QSLoginHardScreenCtrl::setHours(int hours) {
    if (view) view->setHours(hours);
}

void QSLoginHardScreenCtrl::setMaxQuizzes(int quizzes) {
    if (view) view->setMaxQuizzes(quizzes);
}

void QSLoginHardScreenCtrl::setNotifyMeButtonVisible(bool visible) {
    // This reaches for the button itself, so the widgets have to exist, not just the view.
    if (view && view->hasWidgets()) view->getNotifyMeButton()->setVisible(visible);
}

void QSLoginHardScreenCtrl::call(const Callback& listener) {
    if (listener) listener(nullptr);
}

}  // namespace zv
