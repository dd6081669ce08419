#pragma once

#include "screens/EmptyState.h"
#include "screens/FlyingAvatarAddState.h"
#include "screens/FlyingAvatarOnOpponentMatchingScreenState.h"
#include "screens/FlyingAvatarOnQuestionScreenState.h"
#include "screens/FlyingAvatarRemoveState.h"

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
