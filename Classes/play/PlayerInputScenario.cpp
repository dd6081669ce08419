#include "play/PlayerInputScenario.h"

#include "core/Lib.h"
#include "core/log/ZVLog.h"
#include "game/quiz/QuestionModel.h"
#include "quizscreens/QSQuestionScreenCtrl.h"

#include <memory>
#include <string>

namespace zv {
namespace {

struct PowerUpRequest {
    const char* event;
    const char* type;
};

// By power-up button: the player's three on the left, the opponent's on the right.
const PowerUpRequest kRequests[] = {
    {"player.powerup.remove2.request", "Remove2"},     {"player.powerup.copy_cat.request", "CopyCat"},
    {"player.powerup.double_down.request", "DoubleDown"}, {"opponent.powerup.remove2.request", "Remove2"},
    {"opponent.powerup.copy_cat.request", "CopyCat"},   {"opponent.powerup.double_down.request", "DoubleDown"},
};

}  // namespace

PlayerInputScenario::PlayerInputScenario() {
    // Built with the other scenarios, before the root screen that holds the
    // question screen: it binds when a quiz starts, unless bound already.
    on("quiz.start", [this](const Event&) {
        if (boundTo != questionScreen()) bindListeners();
    });
}

bool PlayerInputScenario::bindListeners() {
    QSQuestionScreenCtrl* screen = questionScreen();
    if (!screen) {
        ZV_LOG("--- no question screen to take the presses of");
        return false;
    }
    // The screen outlives this scenario: its listeners check that it is still there.
    std::weak_ptr<char> life = lifeToken;
    screen->setAnswerListener([this, life](void* pressed) {
        if (pressed && !life.expired()) onAnswerPressed(*static_cast<int*>(pressed));
    });
    screen->setPowerUpListener([this, life](void* press) {
        if (press && !life.expired()) onPowerUpTapped(static_cast<PowerUpPress*>(press)->buttonIndex);
    });
    boundTo = screen;
    return true;
}

void PlayerInputScenario::onAnswerPressed(int buttonIndex) {
    const uint64_t now = Lib::getTimestampInMillis();
    QuestionModel* question = currentQuestion();
    ApiObject answer;
    answer["idAnswer"] = question ? question->getIdAnswer(buttonIndex) : std::string();
    answer["buttonIndex"] = buttonIndex;
    answer["timestamp"] = std::to_string(now);
    sendEvent("question.player_answered", answer);
}

void PlayerInputScenario::onPowerUpTapped(int buttonIndex) {
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(sizeof(kRequests) / sizeof(kRequests[0]))) return;
    ApiObject request;
    request["timestamp"] = std::to_string(Lib::getTimestampInMillis());
    request["type"] = kRequests[buttonIndex].type;
    sendEvent(kRequests[buttonIndex].event, request);
}

}  // namespace zv
