#pragma once

#include "core/flow/Scenario.h"

#include <cstdint>
#include <memory>
#include <string>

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

private:
    QSQuestionScreenCtrl* screenOverride = nullptr;
};

}  // namespace zv
