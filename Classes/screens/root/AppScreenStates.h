#pragma once

#include "screens/states/EmptyState.h"
#include "screens/flyingavatar/FlyingAvatarAddState.h"
#include "screens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenState.h"
#include "screens/flyingavatar/FlyingAvatarOnQuestionScreenState.h"
#include "screens/flyingavatar/FlyingAvatarRemoveState.h"

namespace zv {

// The root screen's own states, standing for the whole run: the state
// without any screen, and the four states of the flying avatar.
class AppScreenStates {
public:
    AppScreenStates() = default;
    AppScreenStates(const AppScreenStates&) = delete;
    AppScreenStates& operator=(const AppScreenStates&) = delete;

    EmptyState emptyState;
    FlyingAvatarAddState flyingAvatarAddState;
    FlyingAvatarRemoveState flyingAvatarRemoveState;
    FlyingAvatarOnOpponentMatchingScreenState flyingAvatarOnOpponentMatchingScreenState;
    FlyingAvatarOnQuestionScreenState flyingAvatarOnQuestionScreenState;
};

}  // namespace zv
