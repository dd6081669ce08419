/*
 * Puts a newly built flying avatar on the root screen at once, whether shown or set. It also holds
 * the lookup by which the other flying avatar states reach the view.
 */
#include "quizscreens/flyingavatar/FlyingAvatarAddState.h"

#include "quizscreens/OpponentMatchingScreenView.h"
#include "screens/root/AppScreen.h"
#include "quizscreens/flyingavatar/FlyingAvatarView.h"

namespace zv {

FlyingAvatarView* flyingAvatarViewOf(const ScreenState& state) {
    AppScreen* screen = state.getScreen();
    return screen ? &screen->getScreenSet().get<OpponentMatchingScreenView>().getFlyingAvatarView() : nullptr;
}

std::string FlyingAvatarAddState::getId() const { return "FlyingAvatarAddState"; }

void FlyingAvatarAddState::set() {
    FlyingAvatarView* view = flyingAvatarViewOf(*this);
    if (!view) return;
    // Goes first, because it fills the tool that is then added to the screen.
    view->initView();
    view->getScreenView().addToScreen(getScreen());
}

void FlyingAvatarAddState::show() { set(); }

}  // namespace zv
