/*
 * Keeps a player's quiz timeline in memory and mirrors it to a JSON file. Logging calls append a
 * question or power-up, or amend the newest question, and then end in saveToDisk, which packs the
 * whole log and writes it. Reading goes the other way: loadFromDisk parses the text, has
 * isPackedLog check it, and only then lets unpack replace the contents. The key names and the
 * numbers-as-text form are shared by packing, unpacking and the checks, so they must change
 * together.
 */
#include "game/logs/PlayerQuizLog.h"

#include "core/Lib.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogFiles.h"

#include <rapidjson/document.h>

namespace zv {

namespace {

using quizlogfiles::parseSigned;
using quizlogfiles::parseUnsigned;

uint64_t nowIfZero(uint64_t timestamp) { return timestamp ? timestamp : Lib::getTimestampInMillis(); }

// The parser's verdict is dropped. Text from loadFromDisk was already checked by isPackedLog; text
// from parseJSON was not, so a bad number can get this far.
uint64_t unsignedOf(const ApiObjectItem& item) {
    uint64_t value = 0;
    parseUnsigned(item.getString(), value);
    return value;
}

int32_t signedOf(const ApiObjectItem& item) {
    int32_t value = 0;
    parseSigned(item.getString(), value);
    return value;
}

// RapidJSON asserts when FindMember is called on a value that is not an object, so that case is
// answered with null first.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool isString(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsString();
}

bool isUnsignedText(const rapidjson::Value& object, const char* name) {
    uint64_t ignored;
    // isString has to come first: it proves the member exists, so the pointer from member() can be
    // followed.
    return isString(object, name) && parseUnsigned(member(object, name)->GetString(), ignored);
}

bool isSignedText(const rapidjson::Value& object, const char* name) {
    int32_t ignored;
    return isString(object, name) && parseSigned(member(object, name)->GetString(), ignored);
}

// Numbers must be strings: a clicked of "2" fits, a bare 2 is refused. answersComboIds only has to
// be present, whatever its kind.
bool isItem(const rapidjson::Value& item) {
    return item.IsObject() && isUnsignedText(item, "questionBeginTimestamp") &&
           isUnsignedText(item, "answerTimestamp") && isString(item, "idQuestion") && isString(item, "idAnswer") &&
           isSignedText(item, "clicked") && isString(item, "answersCombo") && member(item, "answersComboIds") &&
           isSignedText(item, "explanationDisplayedTime");
}

bool isPowerUp(const rapidjson::Value& powerUp) {
    if (!powerUp.IsObject() || !isString(powerUp, "idQuestion") || !isString(powerUp, "type") ||
        !isUnsignedText(powerUp, "timestamp"))
        return false;
    // packPowerUps and unpackPowerUps use this same spelling of the key; changing it in one place
    // would make stored logs unreadable.
    const rapidjson::Value* ids = member(powerUp, "affectedAsnwersIds");
    if (!ids || !ids->IsArray()) return false;
    for (const rapidjson::Value& id : ids->GetArray())
        if (!id.IsString()) return false;
    return true;
}

}  // namespace

void PlayerQuizLog::clear(const std::string& quizId, const std::string& playerId) {
    quizId_ = quizId;
    playerId_ = playerId;
    items_.clear();
    powerUps_.clear();
}

PlayerQuizLogItem* PlayerQuizLog::lastItem(const char* operation) {
    if (items_.empty()) {
        ZV_LOG("--- quiz log %s of %s: %s before any question, ignored", quizId_.c_str(), playerId_.c_str(),
               operation);
        return nullptr;
    }
    // Points into items_, so it holds only until the next question is appended or the log is
    // cleared.
    return &items_.back();
}

// Opens a new entry with its answer fields at their defaults; the calls that follow fill it in.
// The same question logged twice gives two entries.
void PlayerQuizLog::logQuestion(const std::string& questionId, uint64_t timestamp) {
    PlayerQuizLogItem item;
    item.idQuestion = questionId;
    item.questionBeginTimestamp = nowIfZero(timestamp);
    items_.push_back(item);
    saveToDisk();
}

void PlayerQuizLog::logAnswerCombo(const std::string& combo) {
    PlayerQuizLogItem* item = lastItem("answer combo");
    if (!item) return;
    item->answersCombo = combo;
    saveToDisk();
}

void PlayerQuizLog::logAnswersComboIds(const ApiObject& ids) {
    PlayerQuizLogItem* item = lastItem("answer combo ids");
    if (!item) return;
    item->answersComboIds = ids;  // a copy of its own
    saveToDisk();
}

void PlayerQuizLog::logExplanationDisplayedTime(int milliseconds) {
    PlayerQuizLogItem* item = lastItem("explanation time");
    if (!item) return;
    item->explanationDisplayedTime = milliseconds;
    saveToDisk();
}

void PlayerQuizLog::logAnswer(const std::string& answerId, int clicked, uint64_t timestamp) {
    PlayerQuizLogItem* item = lastItem("answer");
    if (!item) return;
    // A second answer to the same question overwrites the first.
    item->answerTimestamp = nowIfZero(timestamp);
    item->idAnswer = answerId;
    item->clicked = clicked;
    saveToDisk();
}

// Needs no logged question: power-ups sit in a list of their own and name their question by id.
void PlayerQuizLog::logPowerUp(const std::string& questionId, const std::string& type, uint64_t timestamp,
                               const std::vector<std::string>& affectedIds) {
    QuizLogPowerUp powerUp;
    powerUp.idQuestion = questionId;
    powerUp.type = type;
    powerUp.timestamp = nowIfZero(timestamp);
    powerUp.affectedAsnwersIds = affectedIds;
    powerUps_.push_back(powerUp);
    saveToDisk();
}

bool PlayerQuizLog::saveToDisk() {
    // std::mutex is not recursive, so neither saveToDisk nor loadFromDisk may call the other while
    // holding it.
    std::lock_guard<std::mutex> guard(lock_);
    if (!quizlogfiles::isSafeId(quizId_) || !quizlogfiles::isSafeId(playerId_)) {
        ZV_LOG("--- quiz log: an id of quiz %s, player %s may not name a file, not written", quizId_.c_str(),
               playerId_.c_str());
        return false;
    }
    // Applies only after spareFileOf. With "7" spared, a log whose own id is "7" or empty is not
    // written, while "9" passes this test.
    if (spares_ && (playerId_.empty() || playerId_ == sparedPlayerId_)) {
        ZV_LOG("--- quiz log %s: opponent id \"%s\" would write the player's file, not written", quizId_.c_str(),
               playerId_.c_str());
        return false;
    }
    ApiObject packed;
    pack(packed);
    const std::string name = quizlogfiles::playerLogName(quizId_, playerId_);
    if (!Files::getInstance()->writeStringToFile(packed.getJSONString(), name)) {
        ZV_LOG("--- quiz log: cannot write %s", name.c_str());
        return false;
    }
    return true;
}

bool PlayerQuizLog::loadFromDisk(const std::string& quizId, const std::string& playerId) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!quizlogfiles::isSafeId(quizId) || !quizlogfiles::isSafeId(playerId)) {
        ZV_LOG("--- quiz log: an id of quiz %s, player %s may not name a file, not read", quizId.c_str(),
               playerId.c_str());
        return false;
    }
    const std::string name = quizlogfiles::playerLogName(quizId, playerId);
    const std::string text = Files::getInstance()->readStringFromFile(name);
    // Empty text fails without a log line; text that is present but unusable gets one.
    if (text.empty()) return false;
    ApiObject packed;
    packed.parseJSON(text);
    // The check must precede unpack, which clears the log before it reads anything and could not
    // restore it.
    if (!isPackedLog(packed)) {
        ZV_LOG("--- quiz log: %s holds no usable log", name.c_str());
        return false;
    }
    unpack(packed);
    return true;
}

// One bad item or power-up rejects the whole log, so a load never takes over part of a file.
bool PlayerQuizLog::isPackedLog(const ApiObject& packed) {
    const rapidjson::Value& log = packed.getData();
    if (!log.IsObject() || !isString(log, "idQuiz") || !isString(log, "idUser")) return false;
    const rapidjson::Value* items = member(log, "items");
    const rapidjson::Value* powerUps = member(log, "powerUps");
    if (!items || !items->IsArray() || !powerUps || !powerUps->IsArray()) return false;
    for (const rapidjson::Value& item : items->GetArray())
        if (!isItem(item)) return false;
    for (const rapidjson::Value& powerUp : powerUps->GetArray())
        if (!isPowerUp(powerUp)) return false;
    return true;
}

void PlayerQuizLog::pack(ApiObject& target) const {
    ApiObject items;
    // Makes a log without questions pack as an empty array, which isPackedLog insists on.
    items.setArray();
    for (const PlayerQuizLogItem& item : items_) {
        ApiObject entry;
        // A begin time of 1500 is stored as the text "1500", the form isUnsignedText asks for.
        entry["questionBeginTimestamp"] = to_string(static_cast<unsigned long long>(item.questionBeginTimestamp));
        entry["answerTimestamp"] = to_string(static_cast<unsigned long long>(item.answerTimestamp));
        entry["idQuestion"] = item.idQuestion;
        entry["idAnswer"] = item.idAnswer;
        entry["clicked"] = to_string(static_cast<int>(item.clicked));
        entry["answersCombo"] = item.answersCombo;
        entry["answersComboIds"] = item.answersComboIds;
        entry["explanationDisplayedTime"] = to_string(static_cast<int>(item.explanationDisplayedTime));
        items.pushBack(entry);
    }
    ApiObject powerUps;
    packPowerUps(powerUps_, powerUps);
    target["items"] = items;
    target["powerUps"] = powerUps;
    target["idQuiz"] = quizId_;
    target["idUser"] = playerId_;
}

// Replaces the ids and both lists without checking the source. Clearing powerUps_ matters because
// unpackPowerUps appends to what it is given.
void PlayerQuizLog::unpack(const ApiObject& source) {
    items_.clear();
    powerUps_.clear();
    quizId_ = source["idQuiz"].getString();
    playerId_ = source["idUser"].getString();
    ApiObject items(source["items"]);
    for (int i = 0; i < items.size(); ++i) {
        ApiObjectItem entry = items[i];
        PlayerQuizLogItem item;
        item.questionBeginTimestamp = unsignedOf(entry["questionBeginTimestamp"]);
        item.answerTimestamp = unsignedOf(entry["answerTimestamp"]);
        item.idQuestion = entry["idQuestion"].getString();
        item.idAnswer = entry["idAnswer"].getString();
        item.clicked = signedOf(entry["clicked"]);
        item.answersCombo = entry["answersCombo"].getString();
        item.answersComboIds = ApiObject(entry["answersComboIds"]);
        item.explanationDisplayedTime = signedOf(entry["explanationDisplayedTime"]);
        items_.push_back(item);
    }
    unpackPowerUps(ApiObject(source["powerUps"]), powerUps_);
}

std::string PlayerQuizLog::getJSON(const PlayerQuizLog& log) {
    ApiObject packed;
    log.pack(packed);
    return packed.getJSONString();
}

// Unlike loadFromDisk this does not go through isPackedLog. It overwrites whatever the log held
// and writes nothing to disk.
void PlayerQuizLog::parseJSON(const std::string& text, PlayerQuizLog& log) {
    ApiObject packed;
    packed.parseJSON(text);
    log.unpack(packed);
}

void PlayerQuizLog::packPowerUps(const std::vector<QuizLogPowerUp>& powerUps, ApiObject& target) {
    target.setArray();
    for (const QuizLogPowerUp& powerUp : powerUps) {
        ApiObject entry;
        entry["idQuestion"] = powerUp.idQuestion;
        entry["type"] = powerUp.type;
        entry["timestamp"] = to_string(static_cast<unsigned long long>(powerUp.timestamp));
        ApiObject ids;
        // A power-up that affected no answers must still carry an array, or isPowerUp would refuse
        // the log.
        ids.setArray();
        for (const std::string& id : powerUp.affectedAsnwersIds) ids.pushBack(id);
        entry["affectedAsnwersIds"] = ids;
        target.pushBack(entry);
    }
}

void PlayerQuizLog::unpackPowerUps(const ApiObject& source, std::vector<QuizLogPowerUp>& powerUps) {
    // The isArray test makes a source of another kind add nothing, which matters for parseJSON,
    // where the shape is unchecked.
    for (int i = 0; i < source.size() && source.isArray(); ++i) {
        ApiObjectItem entry = source[i];
        QuizLogPowerUp powerUp;
        powerUp.idQuestion = entry["idQuestion"].getString();
        powerUp.type = entry["type"].getString();
        powerUp.timestamp = unsignedOf(entry["timestamp"]);
        ApiObjectItem ids = entry["affectedAsnwersIds"];
        // The same guard for the ids: anything but an array leaves the list empty and still keeps
        // the power-up.
        for (int k = 0; k < ids.size() && ids.getData().IsArray(); ++k)
            powerUp.affectedAsnwersIds.push_back(ids[k].getString());
        powerUps.push_back(powerUp);
    }
}

}  // namespace zv
