#pragma once

#include <string>
#include <utility>

namespace zv {

// One bonus line of a game result: its points and the text shown with them.
struct QuizBonusModel {
    QuizBonusModel(int points, std::string text) : points(points), text(std::move(text)) {}

    int points;
    std::string text;
};

}  // namespace zv
