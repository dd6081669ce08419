#pragma once

#include "screens/states/EmptyState.h"
#include "quizscreens/flyingavatar/FlyingAvatarAddState.h"
#include "quizscreens/flyingavatar/FlyingAvatarOnOpponentMatchingScreenState.h"
#include "quizscreens/flyingavatar/FlyingAvatarOnQuestionScreenState.h"
#include "quizscreens/flyingavatar/FlyingAvatarRemoveState.h"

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
