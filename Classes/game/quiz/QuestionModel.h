#pragma once

#include "core/json/ApiObject.h"

#include <map>
#include <string>

namespace zv {

// Weight of each wrong-answer type: the most tempting answers weigh most.
// A type outside the table weighs 0.
extern const std::map<std::string, int> answersDifficultyByType;

// Places the right answer and the three wrong answers of `combo` (three
// two-character types) on the four buttons in a random order: fills
// `choosed` with "rightAnswerIndex", "hardestWrongAnswerIndex" and "data"
// (one {"id", "text", "type"} per button) and appends the wrong answers'
// ids to `comboIds` in combo order. `answers` is the question's "answers".
void calcAnswersFromCombo(const std::string& combo, const ApiObject& answers, ApiObject& choosed,
                          ApiObject& comboIds);

// One question of a quiz over its JSON record, which it shares with whoever
// built it from that record. What calcAnswers chooses is written back into
// the record, so the record carries the shown answers wherever it goes.
class QuestionModel {
public:
    QuestionModel();
    explicit QuestionModel(const ApiObject& record);

    // The record becomes the parsed text.
    void set(const std::string& text);
    // GIF pictures are never shown: their URLs read as empty.
    void processData();

    // The record itself (shared, not a copy).
    ApiObject getData() const { return record_; }

    // Absent keys read as empty text.
    std::string getId() const;
    std::string getQuestionText() const;
    std::string getQuestionImage() const;
    bool isHaveQuestionImage() const { return !getQuestionImage().empty(); }
    std::string getAnswerImage() const;
    bool isHaveAnswerImage() const { return !getAnswerImage().empty(); }
    std::string getQuestionTextOnImage() const;
    bool isHaveQuestionTextOnImage() const { return !getQuestionTextOnImage().empty(); }
    std::string getAnswerTextOnImage() const;
    bool isHaveAnswerTextOnImage() const { return !getAnswerTextOnImage().empty(); }
    // Below 0: not known; lower is harder. Absent reads as 0.
    double getDifficulty() const;
    std::string getAnswerCombo() const;

    // Chooses the four shown answers. A combo already stored in the record
    // wins over `combo`; the button order is drawn anew on every call.
    void calcAnswers(const std::string& combo);

    // Valid after calcAnswers. A copy of the four entries by button.
    ApiObject getChoosedAnswers() const;
    int getRightAnswerIndex() const;
    int getHardestWrongAnswerIndex() const;
    // The answer id on button `index`; empty outside 0-3.
    std::string getIdAnswer(int index) const;
    // A copy of the shown wrong answers' ids in combo order.
    ApiObject getAnswesComboIds() const;

    // Whether `combo` names three different wrong-answer types that all are
    // in `answers`.
    static bool isComboUsable(const std::string& combo, const ApiObject& answers);

private:
    // The combo to place: the stored one, else `given`, else three types
    // the question has.
    std::string chooseCombo(const std::string& given) const;

    ApiObject record_;
};

}  // namespace zv
