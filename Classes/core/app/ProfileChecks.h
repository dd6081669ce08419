#pragma once

#include "account/profile/Profile.h"

namespace zv {

// What the flows ask of the player's profile before they choose a screen.
// Registration is required and no anonymous quiz is left.
inline bool needsHardLogin(const Profile& profile) {
    const ApiObject json = profile.getJSON();
    return json["registrationRequired"].getInt() == 1 && json["limitsInfo"]["quizzesLeft"].getInt() == 0;
}

// A registered player who has not chosen a user name yet.
inline bool needsUserName(const Profile& profile) { return profile.getJSON()["userNameRequired"].getInt() == 1; }

}  // namespace zv
