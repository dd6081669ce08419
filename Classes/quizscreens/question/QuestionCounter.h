#pragma once

#include "engine/scene/Node.h"

#include <array>

namespace zv {

class QuestionCounterItem;

// The strip across the top of the question screen: one marker per question
// of the quiz, 0 to 9 from the left, along the top edge of its background.
// Anchored at its lower left corner. An index outside 0-9 is logged and
// ignored (its state reads 0). Main thread only.
class QuestionCounter : public engine::Node {
public:
    static constexpr int kQuestions = 10;

    static QuestionCounter* create();
    bool init() override;

    void setQuestionState(int index, int state);
    void showQuestionState(int index, int state);
    // Cross-fades the marker to the current question's picture.
    void showQuestionActive(int index);
    int getQuestionState(int index) const;
    // Every marker back to not played, at once.
    void clear();
    // The other counter shows these states at once, without fades.
    void copyTo(QuestionCounter* other) const;

    QuestionCounterItem* getItem(int index) const;

protected:
    QuestionCounter() = default;
    ~QuestionCounter() override = default;

private:
    QuestionCounterItem* item(int index) const;

    std::array<QuestionCounterItem*, kQuestions> items{};
};

}  // namespace zv
