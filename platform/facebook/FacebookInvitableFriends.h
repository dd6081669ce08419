#pragma once

#include "platform/facebook/FacebookUser.h"

#include <string>
#include <vector>

namespace platform {

// One page of friends who do not play yet, as the Facebook plug-in reports it.
struct FacebookInvitableFriends {
    std::vector<FacebookUser> friends;
    std::string nextPageCursor;  // empty on the last page
};

}  // namespace platform
