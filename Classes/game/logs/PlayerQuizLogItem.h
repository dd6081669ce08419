#pragma once

#include "core/json/ApiObject.h"

#include <cstdint>
#include <string>

namespace zv {

// One question in a player's quiz log.
struct PlayerQuizLogItem {
    // Milliseconds since the epoch; the answer's is 0 while unanswered.
    uint64_t questionBeginTimestamp = 0;
    uint64_t answerTimestamp = 0;
    std::string idQuestion;
    // Empty while unanswered.
    std::string idAnswer;
    // The pressed button counted from 1; 0 while unanswered.
    int32_t clicked = 0;
    std::string answersCombo;
    // The question's "answersComboIds", a copy of its own.
    ApiObject answersComboIds;
    // How long the question's result stays shown, in milliseconds.
    int32_t explanationDisplayedTime = 0;
};

}  // namespace zv
