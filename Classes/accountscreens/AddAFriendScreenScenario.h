#pragma once

#include "core/flow/Scenario.h"

#include <memory>
#include <string>

namespace zv {

// The add-a-friend screen's flow: a friend request by e-mail or nickname,
// back to the play-a-friend screen on success, every refusal told by the
// text of its code.
class AddAFriendScreenScenario : public Scenario {
public:
    AddAFriendScreenScenario();

    // The alert text of a refused request; `typed` leads the code-11 texts.
    static std::string refusalText(int code, bool byEmail, const std::string& typed);
    // Hides the busy overlay and shows `message` with one "Ok" button.
    void handleInviteError(const std::string& message);

private:
    void installListeners();
    void invite(bool byEmail);

    bool listenersInstalled = false;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace zv
