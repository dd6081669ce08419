#pragma once

#include "core/json/ApiObject.h"
#include "game/quiz/QuestionModel.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

// The quiz being played: its record and one question per element of its
// "questions", each over a deep copy of its element, so what a question
// writes into its record never changes the quiz record.
class QuizModel {
public:
    // The record becomes the parsed text; the questions are built again.
    void set(const std::string& text);
    // The record becomes a copy of `record`; the questions are built again.
    void set(const ApiObject& record);
    // Builds the question list again from the record. A question still held
    // elsewhere (the question on screen) lives on.
    void processData();

    std::string getId() const;
    int getQuestionsCount() const { return static_cast<int>(questions_.size()); }
    // Null outside the list.
    std::shared_ptr<QuestionModel> getQuestion(int index) const;

    // Question indices in ascending order, split by whether the difficulty
    // is known (0 or more).
    void getKnownDifficultyQuestionsIndices(std::vector<int>& known, std::vector<int>& unrated) const;
    // `count` question indices, the known ones hardest (or easiest) first,
    // then, when too few are known, unrated ones at random. Asked for more
    // than the quiz holds, every question is given once.
    void getHardestQuestionsIndices(int count, std::vector<int>& out) const;
    void getEasiestQuestionsIndices(int count, std::vector<int>& out) const;

private:
    void pick(int count, bool hardestFirst, std::vector<int>& out) const;

    ApiObject record_;
    std::vector<std::shared_ptr<QuestionModel>> questions_;
};

}  // namespace zv
