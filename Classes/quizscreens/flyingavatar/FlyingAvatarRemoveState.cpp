/*
 * Takes the flying avatar off the root screen, then empties its tool, at once whether shown or
 * set. The order matters: the removal needs the nodes the tool still holds.
 */
#include "quizscreens/flyingavatar/FlyingAvatarRemoveState.h"

#include "quizscreens/flyingavatar/FlyingAvatarAddState.h"
#include "quizscreens/flyingavatar/FlyingAvatarView.h"

namespace zv {

std::string FlyingAvatarRemoveState::getId() const { return "FlyingAvatarRemoveState"; }

void FlyingAvatarRemoveState::set() {
    FlyingAvatarView* view = flyingAvatarViewOf(*this);
    if (!view) return;
    view->getScreenView().removeFromScreen(getScreen());
    view->getScreenView().clear();
}

void FlyingAvatarRemoveState::show() { set(); }

}  // namespace zv
