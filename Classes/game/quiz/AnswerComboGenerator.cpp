/*
 * Draws a random combo from the current difficulty group and moves that group one step after each
 * reported answer.
 */
#include "game/quiz/AnswerComboGenerator.h"

#include "core/Lib.h"

#include <algorithm>

namespace zv {

const std::vector<std::vector<std::string>> comboList = {
    {"C1C2P1", "C2C1P1", "C1C2P2", "C2C1P2"},
    {"C1P1P2", "C1P2P1", "C2P1P2", "C2P2P1"},
    {"P1P2B1", "P2P1B1", "P1P2B2", "P2P1B2"},
    {"P1B1B2", "P1B2B1", "P2B1B2", "P2B2B1"},
};

std::string AnswerComboGenerator::getHrEwCombo() const {
    const std::vector<std::string>& group = comboList[static_cast<size_t>(index_)];
    return group[static_cast<size_t>(Lib::randInt(0, static_cast<int>(group.size()) - 1))];
}

// In group 0 a right answer asks for -1 and stays at 0; in group 3 a wrong one asks for 4 and
// stays at 3.
void AnswerComboGenerator::reportAnswerWasRight(bool right) { setIndex(right ? index_ - 1 : index_ + 1); }

void AnswerComboGenerator::setIndex(int index) {
    index_ = std::clamp(index, 0, static_cast<int>(comboList.size()) - 1);
}

}  // namespace zv
