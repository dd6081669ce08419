/*
 * Keeps a record of tips and games removed from the feed until the server has accepted each
 * removal. The records are two maps from id to command, loaded from a JSON file on first use and
 * written back whole after each change. sendLogs makes one server call for each record and erases
 * it when the call succeeds, so failed ones remain for a later attempt. lock_ is taken by the
 * loader and by the methods that change a map, while saveToDisk expects it to be held.
 */
#include "account/feed/FeedLoggerCtrl.h"

#include "account/session/Session.h"
#include "account/tips/Tip.h"
#include "api/Api.h"
#include "core/config/Files.h"
#include "core/flow/AsyncTools.h"
#include "core/log/CrashlyticsManager.h"
#include "core/log/ZVLog.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace zv {

namespace {

// Stands in for a missing or damaged file, and is the base of each save, so both arrays exist
// before records are pushed.
const char* const kEmpty = R"({"gameModels":[],"tips":[]})";

bool isTipCommand(const std::string& command) { return command == FeedLoggerCtrl::kDismissTip; }

bool isGameCommand(const std::string& command) {
    return command == FeedLoggerCtrl::kDeclineGame || command == FeedLoggerCtrl::kDismissGame;
}

// Fills `out` from one array of the file; records that are no
// {"id", "command"} pair of text, or carry a command not of this kind, are
// logged and dropped.
void readRecords(const ApiObject& document, const char* key, bool (*allowed)(const std::string&),
                 std::map<std::string, std::string>& out) {
    // Cleared first, so a missing or malformed array leaves no records from an earlier load.
    out.clear();
    if (!document.isKeySet(key)) return;
    const ApiObject list(document[key]);
    if (!list.isArray()) {
        ZV_LOG("feed logger: \"%s\" is no list, ignored", key);
        return;
    }
    for (int i = 0; i < list.size(); ++i) {
        const ApiObject record(list[i]);
        // The key checks come before the values are read. An id may be text or an integer, a
        // command only text.
        const bool textual = record.isObject() && record.isKeySet("id") && record.isKeySet("command") &&
                             (record["id"].getData().IsString() || record["id"].getData().IsInt64()) &&
                             record["command"].getData().IsString();
        if (!textual || !allowed(record["command"].getString())) {
            ZV_LOG("feed logger: record %s of \"%s\" dropped", record.getJSONString().c_str(), key);
            continue;
        }
        // If an id occurs twice in the file, the later record wins.
        out[record["id"].getString()] = record["command"].getString();
    }
}

}  // namespace

FeedLoggerCtrl* FeedLoggerCtrl::getInstance() {
    static FeedLoggerCtrl instance;
    return &instance;
}

void FeedLoggerCtrl::resetForTests() {
    FeedLoggerCtrl* log = getInstance();
    // loadFromDisk takes this lock too, so a load cannot run while the maps are being emptied.
    std::lock_guard<std::mutex> guard(log->lock_);
    log->tips_.clear();
    log->gameModels_.clear();
    log->document_ = ApiObject();
    log->loaded_ = false;
}

void FeedLoggerCtrl::ensureLoaded() {
    // Has to be called before lock_ is taken: the load locks it, and a std::mutex must not be
    // locked twice by one thread.
    if (!loaded_) loadFromDisk();
}

void FeedLoggerCtrl::loadFromDisk() {
    std::lock_guard<std::mutex> guard(lock_);
    try {
        std::string text = Files::getInstance()->readStringFromFile(kFileName);
        if (text.empty()) text = kEmpty;
        document_.parseJSON(text);
        // Text that parses to something else, such as an array, is replaced as well, since the
        // sections are looked up by key.
        if (!document_.isObject()) {
            ZV_LOG("feed logger: %s does not parse, read as empty", kFileName);
            document_.parseJSON(kEmpty);
        }
        ZV_LOG("feed logger loadFromDisk: %s", document_.getJSONString().c_str());
        readRecords(document_, "tips", isTipCommand, tips_);
        readRecords(document_, "gameModels", isGameCommand, gameModels_);
        // Set last, so a load that ends in the exception below is tried again by the next call.
        loaded_ = true;
    } catch (const std::out_of_range& error) {
        CrashlyticsManager::log("feed logger: cannot read the feed removal log: %s", error.what());
    }
}

void FeedLoggerCtrl::saveToDisk() {
    // Rebuilt from the maps each time: records dropped while loading, and other fields the file
    // held, vanish with the first save.
    document_.parseJSON(kEmpty);
    for (const auto& [id, command] : tips_) {
        ApiObject record;
        record["id"] = id;
        record["command"] = command;
        document_["tips"].pushBack(record);
    }
    for (const auto& [id, command] : gameModels_) {
        ApiObject record;
        record["id"] = id;
        record["command"] = command;
        document_["gameModels"].pushBack(record);
    }
    const std::string text = document_.getJSONString();
    ZV_LOG("feed logger saveToDisk: %s", text.c_str());
    // A failed write is only logged. The maps keep the change, and the next save writes all of it
    // again.
    if (!Files::getInstance()->writeStringToFile(text, kFileName)) ZV_LOG("feed logger: cannot write %s", kFileName);
}

void FeedLoggerCtrl::addTip(const std::string& id, const std::string& command) {
    ensureLoaded();
    // The command later serves as the method name of the server call in sendLogs, so an unknown
    // one must not get into the map.
    if (!isTipCommand(command)) {
        ZV_LOG("feed logger: tip command %s not recorded", command.c_str());
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    tips_[id] = command;
    saveToDisk();
}

void FeedLoggerCtrl::addGameModel(const std::string& id, const std::string& command) {
    ensureLoaded();
    if (!isGameCommand(command)) {
        ZV_LOG("feed logger: game command %s not recorded", command.c_str());
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    // One command is kept for each id: dismissing a game after declining it replaces the decline.
    gameModels_[id] = command;
    saveToDisk();
}

void FeedLoggerCtrl::removeTip(const std::string& id) {
    ensureLoaded();
    std::lock_guard<std::mutex> guard(lock_);
    // erase returns 0 for an id without a record, and the file is then left alone.
    if (tips_.erase(id)) saveToDisk();
}

void FeedLoggerCtrl::removeGameModel(const std::string& id) {
    ensureLoaded();
    std::lock_guard<std::mutex> guard(lock_);
    if (gameModels_.erase(id)) saveToDisk();
}

bool FeedLoggerCtrl::isTipRemoved(const Tip& tip) {
    ensureLoaded();
    return tips_.count(tip.getId()) != 0;
}

bool FeedLoggerCtrl::isGameIdRemoved(const std::string& id) {
    ensureLoaded();
    return gameModels_.count(id) != 0;
}

std::map<std::string, std::string> FeedLoggerCtrl::getTips() {
    ensureLoaded();
    // Returns a copy, so the caller can go through it while records are added or removed.
    return tips_;
}

std::map<std::string, std::string> FeedLoggerCtrl::getGameModels() {
    ensureLoaded();
    return gameModels_;
}

void FeedLoggerCtrl::sendLogs(const Callback& ok, const Callback& fail) { sendLogs(*Api::getInstance(), ok, fail); }

void FeedLoggerCtrl::sendLogs(Api& api, const Callback& ok, const Callback& fail) {
    ensureLoaded();
    // The replies erase records: walk copies.
    const std::map<std::string, std::string> tips = tips_;
    const std::map<std::string, std::string> games = gameModels_;
    // Both joined callbacks are built for this number of calls: 2 tips and 1 game give 3.
    const int count = static_cast<int>(tips.size() + games.size());
    if (count == 0) {
        // Without records no reply would ever come, so `ok` has to be called here, before the
        // method returns.
        if (ok) ok(nullptr);
        return;
    }
    const Callback join = AsyncTools::createWaitCallback(
        [ok](void*) {
            if (ok) ok(nullptr);
        },
        count);
    const Callback firstFailure = AsyncTools::createAtLeastOneCallback(
        [fail](void*) {
            if (fail) fail(nullptr);
        },
        count);
    for (const auto& [id, command] : tips) {
        ApiObject args;
        args["sid"] = Session::getSid();
        args["id"] = id;
        api.call(
            "Tips", command, args,
            [id = id, join](const ApiObject&) {
                // Erased and saved before join is told, so when `ok` runs through it this record
                // is already off the disk.
                getInstance()->removeTip(id);
                join(nullptr);
            },
            firstFailure);
    }
    for (const auto& [id, command] : games) {
        ApiObject args;
        args["sid"] = Session::getSid();
        // The game calls name the id "idGame", where the tip calls use "id".
        args["idGame"] = id;
        api.call(
            "GameWithFriend", command, args,
            [id = id, join](const ApiObject&) {
                getInstance()->removeGameModel(id);
                join(nullptr);
            },
            firstFailure);
    }
}

}  // namespace zv
