#pragma once

#include "play/PlayScenario.h"

#include <memory>

namespace zv {

class QSQuestionScreenCtrl;

// Turns the question screen's touches into events: an answer press into
// "question.player_answered" {"idAnswer", "buttonIndex", "timestamp"}, a
// power-up tap into one of the six power-up requests {"timestamp", "type"}.
// Time stamps are decimal text. Built once for the whole run.
class PlayerInputScenario : public PlayScenario {
public:
    // Binds the listeners at the first "quiz.start".
    PlayerInputScenario();

    // Sets both listeners on the question screen (setQuestionScreen's, else
    // the application's); false when there is none.
    bool bindListeners();

private:
    void onAnswerPressed(int buttonIndex);
    void onPowerUpTapped(int buttonIndex);

    QSQuestionScreenCtrl* boundTo = nullptr;
    std::shared_ptr<char> lifeToken = std::make_shared<char>(0);
};

}  // namespace zv
