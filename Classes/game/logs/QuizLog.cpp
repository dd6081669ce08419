/*
 * Writes and reads the small JSON header that ties a quiz to its two players. set fills the fields
 * that clear has reset and saves them; saveToDisk then registers the quiz with QuizLogCtrl.
 * loadFromDisk checks the whole header before it assigns a field, so a refused file leaves the
 * object as it was.
 */
#include "game/logs/QuizLog.h"

#include "core/json/ApiObject.h"
#include "core/config/Files.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogFiles.h"

#include <rapidjson/document.h>

namespace zv {
namespace newclass {

void QuizLog::clear(const std::string& quizId) {
    idQuiz_ = quizId;
    idUserMy_.clear();
    idUserOpponent_.clear();
    timeout_ = "0";
}

void QuizLog::set(const std::string& playerId, const std::string& opponentId, const std::string& timeout) {
    idUserMy_ = playerId;
    idUserOpponent_ = opponentId;
    timeout_ = timeout;
    // Only a notice: the header is saved with the id as given, and hasOwnOpponentFile lets later
    // readers tell the difference.
    if (!hasOwnOpponentFile())
        ZV_LOG("--- quiz log %s: opponent id \"%s\" is empty or the player's, the player's log is kept",
               idQuiz_.c_str(), opponentId.c_str());
    saveToDisk();
}

bool QuizLog::saveToDisk() const {
    if (!quizlogfiles::isSafeId(idQuiz_)) {
        ZV_LOG("--- quiz log: quiz id %s may not name a file, not stored", idQuiz_.c_str());
        return false;
    }
    ApiObject header;
    header["idQuiz"] = idQuiz_;
    header["idUserMy"] = idUserMy_;
    header["idUserOpponent"] = idUserOpponent_;
    header["timeout"] = timeout_;
    if (!Files::getInstance()->writeStringToFile(header.getJSONString(), quizlogfiles::headerName(idQuiz_))) {
        ZV_LOG("--- quiz log: cannot write the header of quiz %s", idQuiz_.c_str());
        return false;
    }
    // Comes after the write has succeeded, so a failed write lists nothing.
    QuizLogCtrl::getInstance()->addStoredQuizLogId(idQuiz_);
    return true;
}

bool QuizLog::loadFromDisk(const std::string& quizId) {
    if (!quizlogfiles::isSafeId(quizId)) {
        ZV_LOG("--- quiz log: quiz id %s may not name a file, not read", quizId.c_str());
        return false;
    }
    ApiObject header;
    header.parseJSON(Files::getInstance()->readStringFromFile(quizlogfiles::headerName(quizId)));
    const rapidjson::Value& value = header.getData();
    // Gives the member only if it is a string, null otherwise. The pointer refers into header,
    // which must outlive it.
    auto text = [&value](const char* name) -> const rapidjson::Value* {
        if (!value.IsObject()) return nullptr;
        auto found = value.FindMember(name);
        return found != value.MemberEnd() && found->value.IsString() ? &found->value : nullptr;
    };
    const bool hasTimeout = value.IsObject() && value.HasMember("timeout");
    // A missing timeout passes, but one of another kind does not. The id is compared last, once it
    // is known to be a string: asked for quiz 12, a header naming 13 is refused.
    if (!text("idQuiz") || !text("idUserMy") || !text("idUserOpponent") || (hasTimeout && !text("timeout")) ||
        header["idQuiz"].getString() != quizId) {
        ZV_LOG("--- quiz log: no usable header of quiz %s", quizId.c_str());
        return false;
    }
    idQuiz_ = header["idQuiz"].getString();
    idUserMy_ = header["idUserMy"].getString();
    idUserOpponent_ = header["idUserOpponent"].getString();
    if (hasTimeout) timeout_ = header["timeout"].getString();
    return true;
}

}  // namespace newclass
}  // namespace zv
