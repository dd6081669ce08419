#pragma once

#include "core/flow/Scenario.h"
#include "game/quiz/QuizBonusModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class QSQuestionScreenCtrl;
class QuestionModel;

// The base of the quiz's play scenarios: the question screen and the
// question on screen, looked up when an event needs them, so that building
// the scenario touches neither. Main thread only.
class PlayScenario : public Scenario {
public:
    // Replaces the application's question screen (null: the application's).
    void setQuestionScreen(QSQuestionScreenCtrl* screen) { screenOverride = screen; }

protected:
    // Null while the application has no screens.
    QSQuestionScreenCtrl* questionScreen();
    // The question on screen; null before a quiz made one current.
    QuestionModel* currentQuestion();

    // "timestamp" of a payload, a JSON number or its decimal text; 0 when absent.
    static uint64_t timestampOf(const ApiObject& data);
    static int intOf(const ApiObject& data, const std::string& key);
    static std::string stringOf(const ApiObject& data, const std::string& key);

    // The result screen once the count stopped below the level-up limit:
    // the total shows 0, the 10,000th point is taken off what did not fit,
    // and the "Info" dialog offers the level-up. Its "Ok" runs `recount`
    // (when set, it may change what is left), counts the rest from 0 and
    // leads to the next-action screen.
    void offerLevelUp(std::function<void()> recount = {});

    // What did not fit under the level-up limit.
    int32_t overflowPoints = 0;
    std::vector<QuizBonusModel> overflowBonuses;

private:
    QSQuestionScreenCtrl* screenOverride = nullptr;
    // The dialog may be answered after the scenario is gone.
    std::shared_ptr<int> levelUpLife = std::make_shared<int>(0);
};

}  // namespace zv
