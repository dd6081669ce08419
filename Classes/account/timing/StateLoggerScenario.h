#pragma once

#include "account/timing/StateLoggerCtrl.h"
#include "core/flow/Scenario.h"

#include <cstdint>
#include <string>

namespace zv {

class Api;

// Measures how long the app takes to load and how long each quiz takes to
// load, from bus events, and hands the records to its timing log, which
// sends each one as it is made (a pause during a load is only stored).
class StateLoggerScenario : public Scenario {
public:
    // The log's server calls and the server address go through `api`.
    explicit StateLoggerScenario(Api& api);
    StateLoggerScenario();

    StateLoggerCtrl& getLogger() { return logger_; }

private:
    void subscribe();
    ApiObject quizRecord(const char* type, int quizId) const;
    // Logged as "State loger <what>: <record>", then sent.
    void sendQuizRecord(const char* type, const char* what);

    Api& api_;
    uint64_t appStart_;
    uint64_t loadingScreenLeft_ = 0;
    uint64_t buttonPressed_ = 0;
    uint64_t loadStarted_ = 0;
    uint64_t loadEnded_ = 0;
    uint64_t gameStarted_ = 0;
    int quizId_ = -1;
    int pausedQuizId_ = -1;
    bool loading_ = false;
    bool backLogged_ = false;
    StateLoggerCtrl logger_;
};

}  // namespace zv
