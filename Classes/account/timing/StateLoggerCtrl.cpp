/*
 * Collects loading-time records in one JSON document, mirrors it to a file and sends it to the
 * server. Records go into an app or a quiz array by their type, and the document also carries the
 * session and player ids. The file is loaded on first use. A send remembers the texts of its
 * records, and its reply removes just those, so records added meanwhile wait for the next send.
 */
#include "account/timing/StateLoggerCtrl.h"

#include "account/profile/PlayerProfile.h"
#include "account/session/Session.h"
#include "api/Api.h"
#include "core/config/Files.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"

#include "engine/base/Log.h"

namespace zv {

namespace {

const char kAppLogs[] = "appLoadingLogs";
const char kQuizLogs[] = "quizLoadingLogs";

// Texts are remembered instead of positions, because records may be added or removed before the
// reply comes.
std::vector<std::string> recordTexts(const ApiObject& document, const char* array) {
    std::vector<std::string> texts;
    const ApiObject records(document[array]);
    for (int i = 0; i < records.size(); ++i) texts.push_back(records[i].getJSONString());
    return texts;
}

// Removes, for each sent text, the first record still equal to it.
void removeSent(const ApiObject& document, const char* array, const std::vector<std::string>& sent) {
    for (const std::string& text : sent) {
        ApiObjectItem records = document[array];
        for (int i = 0; i < records.size(); ++i) {
            if (records[i].getJSONString() == text) {
                records.erase(i);
                // One removal per sent text: if two equal records were sent and a third was added
                // since, one remains.
                break;
            }
        }
    }
}

std::string playerId() { return playerProfile().getId(); }

}  // namespace

StateLoggerCtrl::StateLoggerCtrl(Api& api) : api_(api), self_(std::make_shared<StateLoggerCtrl*>(this)) {}

StateLoggerCtrl::StateLoggerCtrl() : StateLoggerCtrl(*Api::getInstance()) {}

void StateLoggerCtrl::loadFromDisk() {
    std::lock_guard<std::mutex> lock(lock_);
    std::string text = Files::getInstance()->readStringFromFile(kFileName);
    if (text.empty()) text = kEmptyDocument;
    ApiObject document;
    document.parseJSON(text);
    if (!document.isObject()) {
        ZV_LOG("StateLoggerCtrl::loadFromDisk: %s is damaged; its records are dropped", kFileName);
        document.parseJSON(kEmptyDocument);
    }
    for (const char* array : {kAppLogs, kQuizLogs})
        if (!ApiObject(document[array]).isArray()) document[array].setArray();
    // Ids from the file are replaced by the current ones, so old records are sent under today's
    // session and player.
    document["sid"] = Session::getSid();
    document["id"] = playerId();
    document_ = document;
    loaded_ = true;
}

void StateLoggerCtrl::ensureLoaded() {
    if (!loaded_) loadFromDisk();
}

void StateLoggerCtrl::takeSid() {
    // The document may be loaded before a session exists; the id is then filled in later. One
    // already set is kept.
    if (document_["sid"].getString().empty()) document_["sid"] = Session::getSid();
}

std::string StateLoggerCtrl::scrubbedText() const { return LogScrubber::scrub(document_.getJSONString()); }

// A record of another type is not stored, though the file is still written.
void StateLoggerCtrl::saveLog(ApiObject& record) {
    ensureLoaded();
    takeSid();
    const std::string type = record.isKeySet("type") ? record["type"].getString() : "";
    if (type == "appLoading") {
        document_[kAppLogs].pushBack(record);
    } else if (type == "quizLoading" || type == "backOnQuizLoading" || type == "failOnQuizLoading" ||
               type == "pauseOnQuizLoading") {
        document_[kQuizLogs].pushBack(record);
    }
    engine::log("StateLoggerCtrl::saveLog: %s", scrubbedText().c_str());
    saveToDisk();
}

// Saving first keeps the record on disk if the call fails.
void StateLoggerCtrl::sendLog(ApiObject& record) {
    saveLog(record);
    sendLogs();
}

void StateLoggerCtrl::sendLogs() {
    ensureLoaded();
    takeSid();
    const std::vector<std::string> appSent = recordTexts(document_, kAppLogs);
    const std::vector<std::string> quizSent = recordTexts(document_, kQuizLogs);
    if (appSent.empty() && quizSent.empty()) return;
    ApiObject args;
    args = document_;
    std::weak_ptr<StateLoggerCtrl*> alive = self_;
    // No failure handler is given: the records simply stay and go out with the next sendLogs.
    api_.call(
        "Logging", "saveMixedTiming", args,
        [alive, appSent, quizSent](const ApiObject&) {
            if (auto owner = alive.lock()) (*owner)->onSent(appSent, quizSent);
        },
        Callback());
}

void StateLoggerCtrl::onSent(const std::vector<std::string>& appSent, const std::vector<std::string>& quizSent) {
    ensureLoaded();
    removeSent(document_, kAppLogs, appSent);
    removeSent(document_, kQuizLogs, quizSent);
    saveToDisk();
}

void StateLoggerCtrl::clear() {
    ensureLoaded();
    document_[kAppLogs].setArray();
    document_[kQuizLogs].setArray();
    saveToDisk();
}

void StateLoggerCtrl::saveToDisk() {
    // Before loading, the document in memory doesn't hold the file's records, and writing it would
    // lose them.
    if (!loaded_) return;
    const std::string text = document_.getJSONString();
    ZV_LOG("state logger: %s", LogScrubber::scrub(text).c_str());
    Files::getInstance()->writeStringToFile(text, kFileName);
}

void StateLoggerCtrl::updateId() {
    // Nothing to do before loading, as loadFromDisk sets the id itself.
    if (loaded_) document_["id"] = playerId();
}

void StateLoggerCtrl::removeQuizLoadingLog(const std::string& idQuiz) {
    ensureLoaded();
    ApiObjectItem records = document_[kQuizLogs];
    // After an erase the next record moves into the same index, so it advances only on a kept one.
    // Removing "7" from quizzes 7, 7, 9 erases index 0 twice and keeps 9.
    for (int i = 0; i < records.size();) {
        if (records[i].isKeySet("idQuiz") && records[i]["idQuiz"].getString() == idQuiz) {
            records.erase(i);
            engine::log("StateLoggerCtrl::saveLog: %s", scrubbedText().c_str());
        } else {
            ++i;
        }
    }
}

ApiObject StateLoggerCtrl::getDocument() const {
    ApiObject copy;
    copy = document_;
    return copy;
}

}  // namespace zv
