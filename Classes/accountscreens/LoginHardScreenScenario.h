#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Scenario.h"

#include <memory>
#include <string>

namespace zv {

class QSLoginHardScreenCtrl;

// The daily-limit prompt's flow: fills the prompt from the profile's limits
// on each arrival, slides the seal in and reports it once the arrival has
// ended, and acts on the prompt's buttons. Built once; its subscriptions
// last the run.
class LoginHardScreenScenario : public Scenario {
public:
    LoginHardScreenScenario();

    // The integer member `key` of a limits record; a missing or non-number
    // member reads 0, with a log line.
    static int readLimit(const ApiObject& limits, const char* key);

    static constexpr const char* kState = "QSLoginHardScreenState";
    static constexpr int kModeAfterResult = 1;
    // After the loading screen, and after "Notify me".
    static constexpr int kModeWaiting = 2;

private:
    void installListeners();
    void arrived(const std::string& from);
    void shown();
    void notifyMe();

    QSLoginHardScreenCtrl* ctrl();
    // Runs `fn` only while this scenario exists (the controller outlives it).
    Callback whileAlive(void (LoginHardScreenScenario::*fn)());

    bool listenersInstalled = false;
    std::shared_ptr<LoginHardScreenScenario*> self_;
};

}  // namespace zv
