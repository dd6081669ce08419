/*
 * Helpers for the result model tests, which turn JSON text into an ApiObject and bonuses into text
 * that a table row can compare.
 */
#pragma once

#include "core/json/ApiObject.h"
#include "game/quiz/QuizBonusModel.h"

#include <string>
#include <vector>

namespace result_replies {

inline zv::ApiObject parsed(const std::string& json) {
    zv::ApiObject object;
    object.parseJSON(json);
    return object;
}

// "points:text" per bonus, comma-separated.
inline std::string bonusText(const std::vector<zv::QuizBonusModel>& bonuses) {
    std::string text;
    // The text is empty only before the first bonus, so no comma leads.
    for (const zv::QuizBonusModel& bonus : bonuses)
        text += (text.empty() ? "" : ",") + std::to_string(bonus.points) + ":" + bonus.text;
    return text;
}

}  // namespace result_replies
