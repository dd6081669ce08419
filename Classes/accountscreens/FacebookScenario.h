#pragma once

#include "core/flow/Callback.h"
#include "core/flow/Scenario.h"

#include <memory>

namespace zv {

class Api;
class BusyScreenCtrl;

// Turns "facebook.login" into a whole Facebook log-in: the busy overlay, the
// plug-in's log-in (or the server's alone when a Facebook user is logged in
// already), then the player's data reloaded and the user-name step of
// sign-up. A failure shows the log-in screen's pop-up and publishes
// "facebook.end.login.failed". Standing for the run; main thread only.
class FacebookScenario : public Scenario {
public:
    // The reloaded models, the tips included, call through their own
    // facade; `api` is kept for the callers that give one.
    explicit FacebookScenario(Api& api);
    FacebookScenario();
    ~FacebookScenario() override;

private:
    void logIn();
    // After "facebook.end.login": the four reloads, then the sign-up step.
    void reload();
    void reloaded();
    void failed();
    // No tips model yet: the reload asks the server for the tips and only
    // waits for the answer.
    void reloadTips(const Callback& ok);
    BusyScreenCtrl* busy();
    // A callback that runs `fn` while this scenario lives.
    Callback whileAlive(void (FacebookScenario::*fn)());

    std::shared_ptr<FacebookScenario*> self_;
};

}  // namespace zv
