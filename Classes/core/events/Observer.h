#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace zv {

class Event;

// One subscription: its number and its handler.
struct Observer {
    using Handler = std::function<void(const Event&)>;

    Observer(int64_t id, Handler handler) : id(id), handler(std::move(handler)) {}

    // Kept at full width so that a number drawn late in a long run still
    // matches when it is unsubscribed.
    int64_t id;
    Handler handler;
};

}  // namespace zv
