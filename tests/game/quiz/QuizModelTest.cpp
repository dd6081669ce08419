/*
 * Checks how a quiz splits its JSON into questions and how it picks questions by difficulty.
 * Setting a quiz copies the record and builds one question model per entry, handed out as shared
 * pointers that stay valid after the quiz is replaced. The pickers take questions of known
 * difficulty in sorted order first and fill the remainder by random draws from the unrated ones. A
 * lower number means a harder question, and a negative one means unrated. The last test covers the
 * small bonus value type.
 */
#include "game/quiz/QuizModel.h"

#include "core/Lib.h"
#include "game/quiz/QuizBonusModel.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;
using zv::QuizModel;

// A quiz whose question i has id "q<i>" and the i-th difficulty; NAN
// leaves "difficulty" out.
std::string quizJson(const std::string& id, const std::vector<double>& difficulties) {
    std::string questions;
    for (size_t i = 0; i < difficulties.size(); ++i) {
        if (i) questions += ",";
        questions += R"({"id":"q)" + std::to_string(i) + R"(","questionImage":"https://h/p/)" + std::to_string(i) +
                     R"(.gif")";
        // NAN has no JSON form, so it serves as the sign to omit the key.
        if (!std::isnan(difficulties[i])) questions += R"(,"difficulty":)" + zv::to_string(difficulties[i]);
        questions += R"(,"answers":{"R":{"id":1,"caption":"r"},"C1":{"id":2,"caption":"c"},)"
                     R"("C2":{"id":3,"caption":"c"},"P1":{"id":4,"caption":"p"}}})";
    }
    // The id goes in unquoted, so the caller chooses its JSON type: 812 becomes a number, while
    // "\"813\"" becomes text. getId returns text for both.
    return R"({"id":)" + id + R"(,"questions":[)" + questions + "]}";
}

class QuizModelTest : public testing_support::EngineFixture {};

TEST_F(QuizModelTest, QuestionsAreDeepCopiesInRecordOrder) {
    ApiObject record;
    record.parseJSON(quizJson("812", std::vector<double>(10, 0.5)));
    QuizModel quiz;
    quiz.set(record);
    EXPECT_EQ(quiz.getId(), "812");
    ASSERT_EQ(quiz.getQuestionsCount(), 10);
    EXPECT_EQ(quiz.getQuestion(9)->getId(), "q9");
    EXPECT_EQ(quiz.getQuestion(0)->getQuestionImage(), "") << "GIF pictures are blanked";

    // calcAnswers writes into the record its question holds. Neither the source record nor the
    // neighbouring question may show the result, which is why the quiz needs deep copies.
    quiz.getQuestion(0)->calcAnswers("C1C2P1");
    EXPECT_FALSE(record["questions"][0].hasMemeber("choosedAnswers"));
    EXPECT_FALSE(quiz.getQuestion(1)->getData().hasMemeber("choosedAnswers"));
    record["id"] = "changed";
    EXPECT_EQ(quiz.getId(), "812") << "the quiz holds its own copy";

    // The question on screen outlives the quiz it came from.
    std::shared_ptr<zv::QuestionModel> current = quiz.getQuestion(3);
    quiz.set(quizJson("\"813\"", {0.1, 0.2}));
    EXPECT_EQ(quiz.getId(), "813");
    EXPECT_EQ(quiz.getQuestionsCount(), 2);
    EXPECT_EQ(current->getId(), "q3");
    current->calcAnswers("C1C2P1");
    EXPECT_EQ(current->getChoosedAnswers()[current->getRightAnswerIndex()]["type"].getString(), "R");
}

TEST_F(QuizModelTest, QuestionOutsideTheListIsNull) {
    QuizModel quiz;
    EXPECT_EQ(quiz.getQuestion(0), nullptr);
    quiz.set(quizJson("1", {0.1, 0.2, 0.3}));
    // One below the first index, one past the last, and one far outside. Each must give null and a
    // log message.
    for (int index : {-1, 3, 100}) {
        log().clear();
        EXPECT_EQ(quiz.getQuestion(index), nullptr) << index;
        EXPECT_TRUE(log().contains("no question")) << index;
    }
    EXPECT_NE(quiz.getQuestion(2), nullptr);
    // No list, an object where the list should be, and text that does not parse all give zero
    // questions. The first of them follows a quiz of three, so set must also drop the old
    // questions.
    for (const char* text : {R"({"id":2})", R"({"id":2,"questions":{"a":1}})", "not json"}) {
        quiz.set(text);
        EXPECT_EQ(quiz.getQuestionsCount(), 0) << text;
    }
}

TEST_F(QuizModelTest, DifficultySplitCountsAbsentAsKnown) {
    QuizModel quiz;
    // Only a negative value counts as unrated, so 0 and the missing difficulty at index 2 both
    // land in the known list.
    quiz.set(quizJson("1", {0.3, -1, NAN, -0.5, 0}));
    // The leftover 9 in each list shows that the call replaces the content instead of appending to
    // it.
    std::vector<int> known = {9};
    std::vector<int> unrated = {9};
    quiz.getKnownDifficultyQuestionsIndices(known, unrated);
    EXPECT_EQ(known, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(unrated, (std::vector<int>{1, 3}));
}

// One row of the picking table. The expected size is the requested count, raised to 0 if negative
// and cut to the number of questions.
struct PickCase {
    std::vector<double> difficulties;
    bool hardest;
    int count;
    std::vector<int> fixed;        // the picks that are not drawn, in order
    std::vector<int> drawnFrom;    // where the drawn rest comes from
    int size;                      // how many picks there are
    bool logged;
};

class QuizPicksTest : public testing_support::EngineFixture, public testing::WithParamInterface<PickCase> {};

// GoogleTest needs unique names made of letters, digits and underscores. The index makes them
// unique, and a count of -2 is written as 0 to avoid the minus sign. The first row becomes
// "0_hardest3_of5_unrated2".
std::string pickName(const testing::TestParamInfo<PickCase>& info) {
    const PickCase& c = info.param;
    int unrated = 0;
    for (double d : c.difficulties) unrated += d < 0;
    return std::to_string(info.index) + "_" + (c.hardest ? "hardest" : "easiest") +
           std::to_string(std::max(c.count, 0)) + "_of" + std::to_string(c.difficulties.size()) + "_unrated" +
           std::to_string(unrated);
}

TEST_P(QuizPicksTest, PicksKnownDifficultiesFirstThenDrawsTheRest) {
    const PickCase& c = GetParam();
    QuizModel quiz;
    quiz.set(quizJson("1", c.difficulties));
    std::set<std::vector<int>> seen;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        zv::Lib::seed(seed);
        log().clear();
        // 42 is not a valid index in any row, so it would be noticed if the picker kept old
        // content.
        std::vector<int> out = {42};
        if (c.hardest)
            quiz.getHardestQuestionsIndices(c.count, out);
        else
            quiz.getEasiestQuestionsIndices(c.count, out);
        // Must stop the test on a mismatch: the comparison with the fixed picks and the iterator
        // arithmetic below would run past the end of a shorter list.
        ASSERT_EQ(static_cast<int>(out.size()), c.size) << "seed " << seed;
        EXPECT_TRUE(std::equal(c.fixed.begin(), c.fixed.end(), out.begin())) << "seed " << seed;
        std::vector<int> rest(out.begin() + c.fixed.size(), out.end());
        for (int index : rest)
            EXPECT_NE(std::find(c.drawnFrom.begin(), c.drawnFrom.end(), index), c.drawnFrom.end()) << index;
        EXPECT_EQ(std::set<int>(out.begin(), out.end()).size(), out.size()) << "no question twice";
        EXPECT_EQ(log().contains("questions asked for"), c.logged);
        // Stored in drawn order, so {1, 4} and {4, 1} count as different even when every unrated
        // question is taken.
        seen.insert(rest);
    }
    // Variation can be expected only if something was drawn and there was more than one question
    // to draw from.
    if (c.size > static_cast<int>(c.fixed.size()) && c.drawnFrom.size() > 1) {
        EXPECT_GT(seen.size(), 1u) << "the rest is drawn";
    }
}

// For 0.3, -1, 0.7, 0.1, -1 the hardest order is 3, 0, 2, from 0.1 up to 0.7, and the easiest is
// 2, 0, 3. Asking for four hardest takes those three and then draws either 1 or 4.
INSTANTIATE_TEST_SUITE_P(
    Table, QuizPicksTest,
    testing::Values(PickCase{{0.3, -1, 0.7, 0.1, -1}, true, 3, {3, 0, 2}, {}, 3, false},
                    PickCase{{0.3, -1, 0.7, 0.1, -1}, false, 2, {2, 0}, {}, 2, false},
                    PickCase{{0.3, -1, 0.7, 0.1, -1}, true, 4, {3, 0, 2}, {1, 4}, 4, false},
                    PickCase{{0.3, -1, 0.7, 0.1, -1}, false, 5, {2, 0, 3}, {1, 4}, 5, false},
                    PickCase{{-1, 0.5, -1, -1}, true, 3, {1}, {0, 2, 3}, 3, false},
                    PickCase{{-1, -1, -1, -1, -1, -1}, true, 4, {}, {0, 1, 2, 3, 4, 5}, 4, false},
                    PickCase{{-1, -1, -1}, false, 3, {}, {0, 1, 2}, 3, false},
                    PickCase{{0.2, 0.1}, true, 0, {}, {}, 0, false},
                    PickCase{{0.2, 0.1}, true, -2, {}, {}, 0, false},
                    // Asked for more than the quiz holds: each question once, logged.
                    PickCase{{0.3, -1, 0.7, 0.1, -1}, true, 9, {3, 0, 2}, {1, 4}, 5, true},
                    PickCase{{-1, -1}, false, 4, {}, {0, 1}, 2, true},
                    PickCase{{}, true, 1, {}, {}, 0, true},
                    // Equal difficulties keep question order.
                    PickCase{{0.5, 0.5, 0.1, 0.5}, true, 3, {2, 0, 1}, {}, 3, false},
                    PickCase{{0.5, 0.5, 0.1, 0.5}, false, 2, {0, 1}, {}, 2, false}),
    pickName);

TEST(QuizBonusModelTest, HoldsPointsAndText) {
    zv::QuizBonusModel bonus(250, "Win bonus");
    // Checking the copy covers the constructor and the copying at once, since a value lost in
    // either would show.
    zv::QuizBonusModel copy = bonus;
    EXPECT_EQ(copy.points, 250);
    EXPECT_EQ(copy.text, "Win bonus");
}

}  // namespace
