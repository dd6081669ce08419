/*
 * Lays the flying avatar over the matching wheel's avatar and gives it the same picture and level.
 * init() measures the place and scale in the root screen's space; set() applies them, then makes
 * the avatar on the wheel's first segment transparent. Without a flying frame or a wheel, set()
 * changes nothing.
 */
#include "quizscreens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenState.h"

#include "core/log/ZVLog.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/WheelSelect.h"
#include "quizscreens/WheelSelectSegment.h"
#include "screens/root/AppScreen.h"
#include "quizscreens/flyingavatar/FlyingAvatarAddState.h"
#include "quizscreens/flyingavatar/FlyingAvatarView.h"
#include "ui/AvatarFrame.h"

namespace zv {

std::string FlyingAvatarOnOpponentMatchingScreenState::getId() const {
    return "FlyingAvatarOnOpponentMatchingScreenState";
}

bool FlyingAvatarOnOpponentMatchingScreenState::init() {
    AppScreen* screen = getScreen();
    WheelSelect* wheel = screen ? screen->getScreenSet().get<OpponentMatchingScreenView>().getWheel() : nullptr;
    if (!wheel) {
        ZV_LOG("--- flying avatar: no matching wheel");
        return false;
    }
    targetPosition = screen->convertToNodeSpace(wheel->getAvatarFrameGlobalPosition());
    // The flying avatar does not hang under the wheel, so it has to carry both scales itself: a
    // frame at 1.25 in a wheel at 0.8 gives 1.0.
    targetScale = wheel->getAvatarFrame()->getScale() * wheel->getScale();
    return true;
}

void FlyingAvatarOnOpponentMatchingScreenState::set() {
    FlyingAvatarView* view = flyingAvatarViewOf(*this);
    AvatarFrame* flying = view ? view->getAvatarFrame() : nullptr;
    if (!flying || !init()) return;
    WheelSelect* wheel = getScreen()->getScreenSet().get<OpponentMatchingScreenView>().getWheel();
    AvatarFrame* source = wheel->getAvatarFrame();
    flying->setAvatar(source->getAvatar());
    flying->setLevel(source->getLevel());
    flying->setPosition(targetPosition);
    flying->setScale(targetScale);
    wheel->getSegment1()->setOpacityOfAvatar(0);
}

void FlyingAvatarOnOpponentMatchingScreenState::show() {}

}  // namespace zv
