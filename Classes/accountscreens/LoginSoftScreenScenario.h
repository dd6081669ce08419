#pragma once

#include "core/flow/Scenario.h"

#include <memory>

namespace zv {

class QSLoginSoftScreenCtrl;

// The flow of the prompt after a guest's quiz: the profile's total on each
// arrival, sign-up by Facebook or e-mail, or another game at once. Built
// once; its subscriptions last the run.
class LoginSoftScreenScenario : public Scenario {
public:
    LoginSoftScreenScenario();

    static constexpr const char* kState = "QSLoginSoftScreenState";

private:
    void installListeners();
    QSLoginSoftScreenCtrl* ctrl();

    bool listenersInstalled = false;
    std::shared_ptr<LoginSoftScreenScenario*> self_;
};

}  // namespace zv
