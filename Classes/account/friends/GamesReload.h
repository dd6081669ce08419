#pragma once

#include "core/flow/Callback.h"

namespace zv {

// The current-games list as the friends see it: adding a friend reloads it.
// Implemented by the games model; never deleted through this interface.
class GamesReload {
public:
    // Reloads the list; `ok` once it is in, `fail` (may be empty) when the
    // reload failed.
    virtual void load(const Callback& ok, const Callback& fail) = 0;

protected:
    GamesReload() = default;
    GamesReload(const GamesReload&) = default;
    GamesReload& operator=(const GamesReload&) = default;
    ~GamesReload() = default;
};

}  // namespace zv
