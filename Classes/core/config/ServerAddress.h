#pragma once

#include <string>

namespace zv {

// The game server's address setting: the key it is stored under in the
// user defaults and the server used unless another is stored.
struct ServerAddress {
    static constexpr const char* kKey = "zv.server.address";

    static const std::string& defaultAddress();
};

}  // namespace zv
