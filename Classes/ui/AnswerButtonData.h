#pragma once

#include <string>
#include <utility>

namespace zv {

// Which answer of the question an answer button shows: the answer's id as
// the question record gives it and its place on the panel, 0 to 3.
struct AnswerButtonData {
    AnswerButtonData() = default;
    AnswerButtonData(std::string id, int index) : answerId(std::move(id)), answerIndex(index) {}

    std::string answerId;
    int answerIndex = 0;
};

}  // namespace zv
