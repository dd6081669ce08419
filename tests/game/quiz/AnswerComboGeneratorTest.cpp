/*
 * Checks which group of wrong-answer combos the generator draws from and how it draws. Reported
 * answers move an index between 0 and 3, the index picks a row of comboList, and getHrEwCombo
 * returns one entry of that row. Draws go through the random source in Lib, which outlives a
 * single test, so the second test resets it before seeding and again after scripting it.
 */
#include "game/quiz/AnswerComboGenerator.h"

#include "core/Lib.h"
#include "game/quiz/QuestionModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using zv::AnswerComboGenerator;

TEST(AnswerComboGeneratorTest, RightAnswersMoveToHarderGroupsAndWrongOnesToEasierHeldAtTheEnds) {
    struct Run {
        const char* answers;  // 'r' right, 'w' wrong
        std::vector<int> indices;
    };
    const Run runs[] = {
        {"rrr", {1, 0, 0}},
        {"www", {3, 3, 3}},
        {"rwwwr", {1, 2, 3, 3, 2}},
        {"rrwrr", {1, 0, 1, 0, 0}},
        {"", {}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.answers);
        AnswerComboGenerator generator;
        generator.setIndex(2);
        std::vector<int> indices;
        // The index is recorded after each report, so the path counts and not just the end. From
        // 2, "rwwwr" gives 1, 2, 3, then 3 again because the last group holds, then 2.
        for (const char* c = run.answers; *c; ++c) {
            generator.reportAnswerWasRight(*c == 'r');
            indices.push_back(generator.getIndex());
        }
        EXPECT_EQ(indices, run.indices);
    }
    AnswerComboGenerator generator;
    generator.setIndex(9);
    EXPECT_EQ(generator.getIndex(), 3);
    generator.setIndex(-4);
    EXPECT_EQ(generator.getIndex(), 0);
}

TEST(AnswerComboGeneratorTest, EveryComboOfEachGroupIsDrawnAndNamesThreeDifferentTypes) {
    const std::vector<std::set<std::string>> groups = {
        {"C1C2P1", "C2C1P1", "C1C2P2", "C2C1P2"},
        {"C1P1P2", "C1P2P1", "C2P1P2", "C2P2P1"},
        {"P1P2B1", "P2P1B1", "P1P2B2", "P2P1B2"},
        {"P1B1B2", "P1B2B1", "P2B1B2", "P2B2B1"},
    };
    ASSERT_EQ(zv::comboList.size(), groups.size());
    zv::Lib::setRandomSource({});
    zv::Lib::seed(20261227);
    for (size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(std::set<std::string>(zv::comboList[g].begin(), zv::comboList[g].end()), groups[g]);
        AnswerComboGenerator generator;
        generator.setIndex(static_cast<int>(g));
        std::set<std::string> drawn;
        // Each group has four combos, so 200 draws leave practically no chance of missing one, and
        // the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 200; ++i) {
            const std::string combo = generator.getHrEwCombo();
            ASSERT_EQ(combo.size(), 6u);
            const std::set<std::string> types{combo.substr(0, 2), combo.substr(2, 2), combo.substr(4, 2)};
            EXPECT_EQ(types.size(), 3u) << combo;
            for (const auto& type : types) EXPECT_EQ(zv::answersDifficultyByType.count(type), 1u) << combo;
            drawn.insert(combo);
        }
        EXPECT_EQ(drawn, groups[g]);
    }
    // A raw draw picks its combo by its remainder, both ends of the range included.
    const std::pair<int, size_t> draws[] = {{0, 0}, {1, 1}, {6, 2}, {zv::Lib::kRandMax, 3}};
    for (const auto& [raw, position] : draws) {
        // The raw value 6 leaves 2 when divided by the four combos, hence position 2. The
        // init-capture is needed because C++17 does not let a lambda capture a structured binding
        // by name.
        zv::Lib::setRandomSource([raw = raw] { return raw; });
        AnswerComboGenerator generator;
        EXPECT_EQ(generator.getHrEwCombo(), zv::comboList[0][position]) << raw;
    }
    zv::Lib::setRandomSource({});
}

}  // namespace
