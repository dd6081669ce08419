#pragma once

#include "core/events/Event.h"
#include "core/flow/Scenario.h"
#include "game/logs/PlayerQuizLog.h"
#include "game/logs/QuizLog.h"

#include <functional>
#include <memory>
#include <string>

namespace zv {

class QuestionModel;

// Writes the quiz being played into the crash-safe quiz log from the game's
// own events, for every kind of game alike: at "quiz.start" the stored
// header (and the mark of the quiz in play), at each "question.start" an
// entry in both players' logs, then every answer and power-up as it comes.
// It only listens: it publishes nothing and shows nothing. Main thread.
class QuizLogScenario : public Scenario {
public:
    // What it reads of the models, read when an event comes: the current
    // quiz's id, the player's and the opponent's profile ids, and the
    // question on screen. The owner of the models passes them; an empty
    // function reads as no value.
    struct Sources {
        std::function<std::string()> quizId;
        std::function<std::string()> playerId;
        std::function<std::string()> opponentId;
        std::function<std::shared_ptr<QuestionModel>()> currentQuestion;
    };

    explicit QuizLogScenario(Sources sources);

private:
    void startQuiz();
    void startQuestion(const Event& event);
    void logAnswer(const Event& event, PlayerQuizLog& log);
    // `echoIds` writes the taken ids to the diagnostic log as well.
    void logPowerUp(const Event& event, PlayerQuizLog& log, bool echoIds);
    // False (logged) while no quiz with a usable id is being logged.
    bool isLogging(const Event& event) const;

    Sources sources_;
    newclass::QuizLog header_;
    PlayerQuizLog playerLog_;
    PlayerQuizLog opponentLog_;
    bool logging_ = false;
};

}  // namespace zv
