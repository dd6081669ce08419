#pragma once

#include <string>
#include <vector>

namespace zv {

// Four groups of four answer combos (three two-character wrong-answer
// types each), from the hardest wrong answers (group 0: both "C" answers
// and a "P") to the easiest (group 3: a "P" and both "B" answers).
extern const std::vector<std::vector<std::string>> comboList;

// Chooses which three wrong answers a question shows, and follows the
// player: a right answer moves to a harder group, a wrong one to an easier.
class AnswerComboGenerator {
public:
    // One of the current group's combos, drawn uniformly.
    std::string getHrEwCombo() const;
    void reportAnswerWasRight(bool right);

    int getIndex() const { return index_; }
    // Clamped to the groups.
    void setIndex(int index);

private:
    int index_ = 0;
};

}  // namespace zv
