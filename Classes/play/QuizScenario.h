#pragma once

#include "core/flow/Scenario.h"

namespace zv {

// The run of one quiz, from its first question to "quiz.ended".
// It has no handlers yet: it only holds its place among the scenarios.
class QuizScenario : public Scenario {
public:
    QuizScenario();
};

}  // namespace zv
