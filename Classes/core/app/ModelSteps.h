#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

#include <functional>
#include <string>

namespace zv {

class Api;
class ModelsCtrl;

// The model operations the network, socket and back-key flows call that
// the models owner does not offer itself: the stored quiz logs, the feed
// removals, the tips, the game models' caches and the current games list's
// single-game changes. The app controller starts with the operations of its
// own models (`of`); tests may replace any. One left empty succeeds at once
// (an operation with callbacks calls `ok` with null) or does nothing.
struct ModelSteps {
    using Send = std::function<void(const Callback& ok, const Callback& fail)>;

    Send sendQuizLogs;
    Send sendFeedLogs;
    Send loadTips;
    // The friend game's and the single game's pictures released.
    std::function<void()> clearGameCaches;
    // The friend game's and the single game's loading cancelled.
    std::function<void()> cancelGameLoading;
    // The current games list: a game record replaced by id, else appended;
    // every game with that id removed; whether a game with that id is held.
    std::function<void(const ApiObject& game)> refreshGame;
    std::function<void(const std::string& id)> removeGame;
    std::function<bool(const std::string& id)> hasGame;
    // The current games list as game records, in order.
    std::function<ApiObject()> currentGames;

    // The operations of `models`, their server calls through `api`; both
    // outlive the steps.
    static ModelSteps of(ModelsCtrl& models, Api& api);

    static void run(const Send& send, const Callback& ok, const Callback& fail) {
        if (send) {
            send(ok, fail);
        } else if (ok) {
            ok(nullptr);
        }
    }
};

}  // namespace zv
