#include "game/logs/QuizLogScenario.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "game/logs/QuizLogCtrl.h"
#include "game/logs/QuizLogFiles.h"
#include "game/quiz/QuestionModel.h"

#include <cmath>
#include <utility>
#include <vector>

namespace zv {

namespace {

template <class T>
T read(const std::function<T()>& source) {
    return source ? source() : T();
}

// Payload members are read without adding the missing ones: the payload is
// the publisher's own object.
bool has(const ApiObject& data, const char* key) { return data.isKeySet(key); }

// A missing "timestamp" stands for now, as 0 does.
uint64_t timestampOf(const ApiObject& data) { return has(data, "timestamp") ? data["timestamp"].getULLInt() : 0; }

// Seconds of the configuration as whole milliseconds. Rounded, not cut: the
// question time is a float set from the quiz's milliseconds / 1000, and
// cutting its product gives one millisecond less for many quizzes.
long long millisOf(float seconds, const char* what) {
    const double millis = std::round(static_cast<double>(seconds) * 1000.0);
    if (!std::isfinite(millis) || millis < 0 || millis > 2147483647.0) {
        ZV_LOG("--- quiz log: %s of %f s is no time, logged as 0", what, static_cast<double>(seconds));
        return 0;
    }
    return static_cast<long long>(millis);
}

}  // namespace

QuizLogScenario::QuizLogScenario(Sources sources) : sources_(std::move(sources)) {
    on("quiz.start", [this](const Event&) { startQuiz(); });
    on("question.start", [this](const Event& event) { startQuestion(event); });
    on("question.player_answered", [this](const Event& event) { logAnswer(event, playerLog_); });
    on("question.opponent_answered", [this](const Event& event) { logAnswer(event, opponentLog_); });
    on("question.log_opponent_answer", [this](const Event& event) { logAnswer(event, opponentLog_); });
    on("question.log_opponent_powerup", [this](const Event& event) { logPowerUp(event, opponentLog_, true); });
    on("question.player.powerup", [this](const Event& event) { logPowerUp(event, playerLog_, false); });
    on("question.opponent.powerup", [this](const Event& event) { logPowerUp(event, opponentLog_, false); });
}

void QuizLogScenario::startQuiz() {
    const std::string quizId = read(sources_.quizId);
    const std::string playerId = read(sources_.playerId);
    const std::string opponentId = read(sources_.opponentId);
    playerLog_.clear(quizId, playerId);
    opponentLog_.clear(quizId, opponentId);
    // An opponent id that is empty or the player's never overwrites the
    // player's file: the player's log wins.
    opponentLog_.spareFileOf(playerId);
    logging_ = !quizId.empty() && quizlogfiles::isSafeId(quizId);
    if (!logging_) {
        ZV_LOG("--- quiz log: the quiz started has no usable id \"%s\", not logged", quizId.c_str());
        return;
    }
    // Kept out of the background sends until its game's own send is over.
    newclass::QuizLogCtrl::getInstance()->setQuizInPlay(quizId);
    header_.clear(quizId);
    header_.set(playerId, opponentId, to_string(millisOf(Config::getInstance()->questionTime, "question time")));
}

void QuizLogScenario::startQuestion(const Event& event) {
    if (!isLogging(event)) return;
    const std::shared_ptr<QuestionModel> question = read(sources_.currentQuestion);
    if (!question) {
        ZV_LOG("--- quiz log %s: a question started with no current question, not logged",
               header_.getIdQuiz().c_str());
        return;
    }
    const std::string id = question->getId();
    const std::string combo = question->getAnswerCombo();
    const ApiObject comboIds = question->getAnswesComboIds();
    const uint64_t start = timestampOf(event.getData());
    const int shown = static_cast<int>(millisOf(Config::getInstance()->explanationTime, "result display time"));
    // Both logs get the entry, whether or not the opponent ever answers.
    for (PlayerQuizLog* log : {&playerLog_, &opponentLog_}) {
        log->logQuestion(id, start);
        log->logAnswerCombo(combo);
        log->logAnswersComboIds(comboIds);
        log->logExplanationDisplayedTime(shown);
    }
}

void QuizLogScenario::logAnswer(const Event& event, PlayerQuizLog& log) {
    if (!isLogging(event)) return;
    const ApiObject& data = event.getData();
    const int button = has(data, "buttonIndex") ? data["buttonIndex"].getInt() : -1;
    if (!has(data, "idAnswer") || button < 0 || button > 3) {
        ZV_LOG("--- quiz log %s: %s without an answer id or a button 0-3, not logged", header_.getIdQuiz().c_str(),
               event.getName().c_str());
        return;
    }
    // The last entry's answer; a later answer to the same question wins.
    log.logAnswer(data["idAnswer"].getString(), button + 1, timestampOf(data));
}

void QuizLogScenario::logPowerUp(const Event& event, PlayerQuizLog& log, bool echoIds) {
    if (!isLogging(event)) return;
    const ApiObject& data = event.getData();
    if (!has(data, "idQuestion") || !has(data, "type")) {
        ZV_LOG("--- quiz log %s: %s without a question or a type, not logged", header_.getIdQuiz().c_str(),
               event.getName().c_str());
        return;
    }
    if (log.getItems().empty()) {
        ZV_LOG("--- quiz log %s: %s before any question, not logged", header_.getIdQuiz().c_str(),
               event.getName().c_str());
        return;
    }
    // A remove-2 names the two answers it took; fewer names are none.
    std::vector<std::string> ids;
    if (has(data, "affectedAsnwersIds") && data["affectedAsnwersIds"].getData().IsArray() &&
        data["affectedAsnwersIds"].size() > 1) {
        ids.push_back(data["affectedAsnwersIds"][0].getString());
        ids.push_back(data["affectedAsnwersIds"][1].getString());
    }
    if (echoIds)
        ZV_LOG("--- log power up: affected answers ids ->%s, %s<-", ids.empty() ? "" : ids[0].c_str(),
               ids.empty() ? "" : ids[1].c_str());
    log.logPowerUp(data["idQuestion"].getString(), data["type"].getString(), timestampOf(data), ids);
}

bool QuizLogScenario::isLogging(const Event& event) const {
    if (!logging_)
        ZV_LOG("--- quiz log: %s while no quiz is logged, ignored", event.getName().c_str());
    return logging_;
}

}  // namespace zv
