#pragma once

#include <string>

namespace platform {

// A Facebook user as the Facebook plug-in reports one (the player, a friend).
struct FacebookUser {
    std::string id;
    std::string name;
    std::string pictureUrl;

    bool operator==(const FacebookUser& other) const {
        return id == other.id && name == other.name && pictureUrl == other.pictureUrl;
    }
};

}  // namespace platform
