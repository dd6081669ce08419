/*
 * Grows the flying avatar where it stands. show() has init() work out the target scale, hides the
 * right player's avatar on the question screen and runs the growth, whose last step reports the
 * state as shown. set() does nothing, so the state has an effect only when it is shown.
 */
#include "quizscreens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenScaledUpState.h"

#include "core/log/ZVLog.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/Ease.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/QSQuestionScreenView.h"
#include "screens/root/AppScreen.h"
#include "quizscreens/flyingavatar/FlyingAvatarAddState.h"
#include "quizscreens/flyingavatar/FlyingAvatarView.h"
#include "ui/AvatarFrame.h"

namespace zv {

std::string FlyingAvatarOnOpponentMatchingScreenScaledUpState::getId() const {
    return "FlyingAvatarOnOpponentMatchingScreenScaledUpState";
}

bool FlyingAvatarOnOpponentMatchingScreenScaledUpState::init() {
    FlyingAvatarView* view = flyingAvatarViewOf(*this);
    AvatarFrame* flying = view ? view->getAvatarFrame() : nullptr;
    if (!flying) return false;
    // Taken from the frame's present scale, so growth adds up: 0.5 gives 0.6, and another init()
    // after that growth gives 0.72.
    targetScale = flying->getScale() * kGrowth;
    return true;
}

void FlyingAvatarOnOpponentMatchingScreenScaledUpState::show() {
    AppScreen* screen = getScreen();
    PlayersPanel* panel = screen ? screen->getScreenSet().get<QSQuestionScreenView>().getPlayersPanel() : nullptr;
    if (!init() || !panel) {
        // Nothing to grow; the transition goes on.
        ZV_LOG("--- flying avatar: no flight or no question screen to grow for");
        shown();
        return;
    }
    panel->getRightPlayerPanel()->getAvatarFrame()->setVisible(false);
    // init() has just found this frame, so neither pointer is checked again.
    AvatarFrame* flying = flyingAvatarViewOf(*this)->getAvatarFrame();
    flying->runAction(engine::Sequence::create(
        engine::Ease::create(engine::Easing::QuarticOut, engine::ScaleTo::create(showTime(), targetScale)),
        engine::Call::create(shownLater())));
}

void FlyingAvatarOnOpponentMatchingScreenScaledUpState::set() {}

}  // namespace zv
