/*
 * Turns bus events into timing records for the app start and for quiz loads. Handlers registered
 * in subscribe() stamp moments into members as a load goes on, and the event that ends or
 * interrupts it builds a record from those stamps and hands it to logger_. loading_ spans the time
 * from the start button to the game, a failure or a back press, and decides whether going to the
 * background concerns a quiz load at all.
 */
#include "account/timing/StateLoggerScenario.h"

#include "account/feed/FeedLoggerCtrl.h"
#include "account/profile/PlayerProfile.h"
#include "api/Api.h"
#include "core/Lib.h"
#include "core/log/LogScrubber.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"

namespace zv {

namespace {

const char kLoadingScreen[] = "LoadingScreenState";

uint64_t now() { return Lib::getTimestampInMillis(); }

// A clock set back gives no negative span.
unsigned long long span(uint64_t from, uint64_t to) { return to >= from ? to - from : 0; }

// An absent key reads as "", so a transition event without "from" never passes for one that leaves
// the loading screen.
std::string member(const Event& event, const char* key) {
    const ApiObject data = event.getData();
    return data.isKeySet(key) ? data[key].getString() : std::string();
}

}  // namespace

// appStart_ holds the construction time until "app.started.time" replaces it. subscribe() runs in
// the body, when logger_, the last member, is already built.
StateLoggerScenario::StateLoggerScenario(Api& api) : api_(api), appStart_(now()), logger_(api) { subscribe(); }

StateLoggerScenario::StateLoggerScenario() : StateLoggerScenario(*Api::getInstance()) {}

void StateLoggerScenario::subscribe() {
    on("app.started.time", [this](const Event&) { appStart_ = now(); });
    on("screens.makeTransition.begun", [this](const Event& event) {
        if (member(event, "from") == kLoadingScreen) loadingScreenLeft_ = now();
    });
    // The start-up splits at the moment the loading screen began to leave: started at 1000, left
    // at 4000 and transition ended at 4500 gives a loadingTime of 3000 and a showScreenTime of
    // 500.
    on("screens.makeTransition.ended", [this](const Event& event) {
        if (member(event, "from") != kLoadingScreen) return;
        ApiObject record;
        record["type"] = "appLoading";
        record["loadingTime"] = span(appStart_, loadingScreenLeft_);
        record["showScreenTime"] = span(loadingScreenLeft_, now());
        record["screen"] = member(event, "to");
        logger_.sendLog(record);
    });
    // Wipes the stamps of the previous load, so a step this load has not reached yet is recorded
    // as 0 and an unknown quiz as -1.
    on("push.button.start.game", [this](const Event&) {
        buttonPressed_ = now();
        loadStarted_ = loadEnded_ = gameStarted_ = 0;
        quizId_ = -1;
        loading_ = true;
    });
    // Each start of loading allows one more back record; further presses during the same load are
    // dropped by the backLogged_ test.
    on("start.loading.game", [this](const Event&) {
        loadStarted_ = now();
        backLogged_ = false;
    });
    on("set.quiz.id", [this](const Event& event) {
        const ApiObject data = event.getData();
        quizId_ = data.isKeySet("quizId") ? data["quizId"].getInt() : -1;
    });
    on("end.loading.game", [this](const Event&) { loadEnded_ = now(); });
    on("network.fail.on.load.quiz", [this](const Event&) {
        loading_ = false;
        sendQuizRecord("failOnQuizLoading", "on network fail quiz loading");
    });
    on("back.button.pressed.on.load.quiz", [this](const Event&) {
        if (backLogged_) return;
        loading_ = false;
        backLogged_ = true;
        sendQuizRecord("backOnQuizLoading", "button back pressed on quiz loading");
    });
    detectTransitionEnd("OpponentMatchingScreenState", "QSQuestionScreenState", [this](void*) {
        // Feed removals still unconfirmed go before the quiz takes over.
        FeedLoggerCtrl::getInstance()->sendLogs(api_, Callback(), Callback());
        loading_ = false;
        // Stamped before sendQuizRecord(), which reads it; a load cut short keeps the 0 set at the
        // button press.
        gameStarted_ = now();
        sendQuizRecord("quizLoading", "quiz loading");
    });
    on("profile.changed", [this](const Event&) {
        logger_.updateId();
        const std::string& address = api_.getServerAddress();
        // The user id joins the first four characters of the server address to the profile id:
        // "abcd.host" and player 17 give "abcd_17".
        FirebaseManager::setUserId(address.substr(0, 4) + "_" + playerProfile().getId());
    });
    // How the pause ends is not known yet, so the record is saved and not sent. If the app never
    // comes back, it stays in the log's file for a later run to send. pausedQuizId_ keeps the id,
    // so that the resume withdraws the records of this very quiz.
    on("app.background", [this](const Event&) {
        if (!loading_) return;
        pausedQuizId_ = quizId_;
        ApiObject record = quizRecord("pauseOnQuizLoading", pausedQuizId_);
        ZV_LOG("State loger pause quiz loading: %s", LogScrubber::scrub(record.getJSONString()).c_str());
        logger_.saveLog(record);
    });
    on("not.clear.on.resume", [this](const Event&) {
        if (!loading_) return;
        logger_.removeQuizLoadingLog(to_string(pausedQuizId_));
        loading_ = false;
    });
    // Unlike the handler above, this one leaves the pause record in the log.
    on("clear.on.resume", [this](const Event&) { loading_ = false; });
    // Once the start-up has ended: what earlier runs left goes now.
    on("state.logger.send.logs", [this](const Event&) { logger_.sendLogs(); });
}

// The times are raw clock stamps in milliseconds, not spans. The casts give them one fixed type,
// since the type behind uint64_t differs between platforms.
ApiObject StateLoggerScenario::quizRecord(const char* type, int quizId) const {
    ApiObject record;
    record["type"] = type;
    record["idQuiz"] = quizId;
    record["timeButtonPlayPress"] = static_cast<unsigned long long>(buttonPressed_);
    record["timeStartQuizLoading"] = static_cast<unsigned long long>(loadStarted_);
    record["timeEndQuizLoading"] = static_cast<unsigned long long>(loadEnded_);
    record["timeGameStarted"] = static_cast<unsigned long long>(gameStarted_);
    return record;
}

void StateLoggerScenario::sendQuizRecord(const char* type, const char* what) {
    ApiObject record = quizRecord(type, quizId_);
    ZV_LOG("State loger %s: %s", what, LogScrubber::scrub(record.getJSONString()).c_str());
    // The record goes out as built; the scrubbing above touches just the text for the log.
    logger_.sendLog(record);
}

}  // namespace zv
