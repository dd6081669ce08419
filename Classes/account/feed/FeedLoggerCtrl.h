#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"

#include <map>
#include <mutex>
#include <string>

namespace zv {

class Api;
class Tip;

// Removals from the home feed (tips, games with friends) that the server has
// not confirmed yet, kept in "feed-logger.json" so that the removed items stay
// hidden across restarts and their commands can be sent again. Main thread
// only; the file is read by the first operation that needs it.
class FeedLoggerCtrl {
public:
    static constexpr const char* kFileName = "feed-logger.json";
    // The only commands a record may carry.
    static constexpr const char* kDismissTip = "dismissTip";
    static constexpr const char* kDeclineGame = "declineGame";
    static constexpr const char* kDismissGame = "dismiss";

    static FeedLoggerCtrl* getInstance();
    // Forgets what was read: the next operation reads the file again, as a
    // new process would.
    static void resetForTests();

    // Records (or replaces) a removal and saves. A command the server would
    // not take for that kind of item is logged and not recorded.
    void addTip(const std::string& id, const std::string& command);
    void addGameModel(const std::string& id, const std::string& command);
    // Erases a record; the file is written only when one was erased.
    void removeTip(const std::string& id);
    void removeGameModel(const std::string& id);

    bool isTipRemoved(const Tip& tip);
    // A game (by its getId) the player removed; the games model's type stays
    // out of this header.
    template <class Game>
    bool isGameRemoved(const Game& game) { return isGameIdRemoved(game.getId()); }
    bool isGameIdRemoved(const std::string& id);
    std::map<std::string, std::string> getTips();
    std::map<std::string, std::string> getGameModels();

    // Sends every pending removal at once, tips first; `ok` once all have
    // succeeded, else `fail` once at the first failure. Either may be empty.
    // A record whose call succeeded is erased in both cases.
    void sendLogs(const Callback& ok, const Callback& fail);
    void sendLogs(Api& api, const Callback& ok, const Callback& fail);

private:
    FeedLoggerCtrl() = default;

    void ensureLoaded();
    void loadFromDisk();
    // With the lock held.
    void saveToDisk();

    std::mutex lock_;
    ApiObject document_;
    std::map<std::string, std::string> tips_;
    std::map<std::string, std::string> gameModels_;
    bool loaded_ = false;
};

}  // namespace zv
