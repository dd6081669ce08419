/*
 * Checks how a question model reads its JSON record and how calcAnswers turns a six-character
 * combo, three two-character wrong types, into four shown answers. calcAnswers settles on a usable
 * combo, draws a button for the right answer and each wrong one, and writes the result back into
 * the record, where the getters find it. Until it has run, the getters for the choice return empty
 * values or 0. The button order comes from the random source in Lib, which tests either seed for
 * repeatable runs or replace with a fixed list of draws.
 */
#include "game/quiz/QuestionModel.h"

#include "core/Lib.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;
using zv::QuestionModel;

// A delivered question: the right answer's id is a JSON integer, the wrong
// answers' ids are text; `drop` names types the question lacks.
std::string questionJson(const std::string& extra = "", const std::vector<std::string>& drop = {}) {
    // The right answer's entry comes first, so every wrong answer added below can start with a
    // comma.
    std::string answers = R"("R":{"id":100,"caption":"right"})";
    int number = 1;
    for (const char* type : {"C1", "C2", "P1", "P2", "B1", "B2"}) {
        if (std::find(drop.begin(), drop.end(), type) == drop.end())
            answers += std::string(R"(,")") + type + R"(":{"id":")" + std::to_string(200 + number) +
                       R"(","caption":"wrong )" + type + R"("})";
        // Counts dropped types too, so a type keeps its id whatever else is missing: C1 is 201 and
        // B2 is 206 in every question built here.
        ++number;
    }
    return R"({"id":7,"questionText":"Which?","questionImage":"","answerImage":"",)"
           R"("questionTextOnImage":"","answerTextOnImage":"","difficulty":0.4,"answers":{)" +
           answers + "}" + extra + "}";
}

ApiObject parsed(const std::string& text) {
    ApiObject object;
    object.parseJSON(text);
    return object;
}

class QuestionModelTest : public testing_support::EngineFixture {
protected:
    // Some tests install a lambda that refers to their local variables. Removing it here keeps
    // later tests from calling into locals that no longer exist.
    ~QuestionModelTest() override { zv::Lib::setRandomSource(nullptr); }

    // Checks what calcAnswers promises and gives the shown types by button.
    std::vector<std::string> expectConsistent(const QuestionModel& q, const std::string& combo) {
        ApiObject data = q.getChoosedAnswers();
        ApiObject record = q.getData();
        EXPECT_EQ(data.size(), 4);
        std::vector<std::string> types;
        std::set<std::string> ids;
        // Recomputes the hardest wrong answer independently of the model, walking by button. On
        // equal weights this keeps the lower button, while the model keeps the earlier place in
        // the combo, so the two are sure to agree only when one shown type outweighs the others.
        // Starting best at 0 relies on weights being positive.
        int hardest = -1;
        int best = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string type = data[i]["type"].getString();
            const std::string id = data[i]["id"].getString();
            // The right answer's id is an integer in the source record, yet the shown entry must
            // hold it as text, because the same id also serves as a key of the button map.
            EXPECT_TRUE(data[i]["id"].getData().IsString()) << "ids are text";
            EXPECT_EQ(record["answers"]["idAnswerToButtonIndex"][id].getInt(), i);
            EXPECT_EQ(q.getIdAnswer(i), id);
            EXPECT_EQ(data[i]["text"].getString(), record["answers"][type]["caption"].getString());
            EXPECT_EQ(id, record["answers"][type]["id"].getString());
            types.push_back(type);
            ids.insert(id);
            if (type != "R" && zv::answersDifficultyByType.at(type) > best) {
                best = zv::answersDifficultyByType.at(type);
                hardest = i;
            }
        }
        // The loop looked up the four shown ids; a size of four leaves no room for entries of
        // answers that are not shown.
        EXPECT_EQ(record["answers"]["idAnswerToButtonIndex"].size(), 4);
        EXPECT_EQ(std::set<std::string>(types.begin(), types.end()).size(), 4u);
        EXPECT_EQ(ids.size(), 4u);
        EXPECT_EQ(types[q.getRightAnswerIndex()], "R");
        EXPECT_EQ(q.getHardestWrongAnswerIndex(), hardest);
        EXPECT_EQ(q.getAnswerCombo(), combo);
        ApiObject comboIds = q.getAnswesComboIds();
        EXPECT_EQ(comboIds.size(), 3);
        // These ids follow the combo's order, not the buttons. For "C2C1P1" the pieces at offsets
        // 0, 2 and 4 are C2, C1 and P1, wherever each one is shown.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(comboIds[k].getString(), record["answers"][combo.substr(2 * k, 2)]["id"].getString());
        return types;
    }
};

TEST_F(QuestionModelTest, GifPicturesAreBlankedOnBuildAndSet) {
    struct Case {
        const char* url;
        bool blanked;
    };
    // Only a lower-case "gif" at the very end blanks the picture. A query after it, upper case, or
    // a "gif" in the middle of the path leaves the address untouched, while a bare "gif" without a
    // dot is blanked.
    const Case cases[] = {
        {"https://h/p/anim.gif", true}, {"gif", true},           {"https://h/p/a.GIF", false},
        {"https://h/p/a.gif?x=1", false}, {"https://h/p/a.jpg", false}, {"https://h/p.gif/a", false},
    };
    for (const Case& c : cases) {
        const std::string json = R"({"questionImage":")" + std::string(c.url) + R"(","answerImage":")" + c.url +
                                 R"("})";
        QuestionModel built(parsed(json));
        QuestionModel set;
        set.set(json);
        // Both ways of filling a model, the constructor and set, have to apply the same blanking.
        for (const QuestionModel* q : {&built, &set}) {
            EXPECT_EQ(q->getQuestionImage(), c.blanked ? "" : c.url) << c.url;
            EXPECT_EQ(q->getAnswerImage(), c.blanked ? "" : c.url) << c.url;
            EXPECT_EQ(q->isHaveQuestionImage(), !c.blanked) << c.url;
            EXPECT_EQ(q->isHaveAnswerImage(), !c.blanked) << c.url;
        }
    }
}

TEST_F(QuestionModelTest, ReadsTheRecordItSharesAndAbsentKeysAsEmpty) {
    ApiObject record = parsed(questionJson());
    QuestionModel q(record);
    EXPECT_EQ(q.getId(), "7");
    EXPECT_EQ(q.getQuestionText(), "Which?");
    EXPECT_DOUBLE_EQ(q.getDifficulty(), 0.4);
    EXPECT_FALSE(q.isHaveQuestionTextOnImage());
    // The model holds the same record, not a copy, so a change made through either side shows on
    // the other. Code that needs an independent question must copy the record first.
    record["questionTextOnImage"] = "on picture";
    EXPECT_EQ(q.getQuestionTextOnImage(), "on picture");
    q.getData()["questionIndex"] = 3;
    EXPECT_EQ(record["questionIndex"].getInt(), 3);

    QuestionModel empty;
    // Taken before the getters run, so the comparison below would reveal a getter that creates the
    // key it looks for.
    const std::string before = empty.getData().getJSONString();
    EXPECT_EQ(empty.getId(), "");
    EXPECT_EQ(empty.getAnswerTextOnImage(), "");
    EXPECT_EQ(empty.getAnswerCombo(), "");
    EXPECT_DOUBLE_EQ(empty.getDifficulty(), 0.0);
    EXPECT_EQ(empty.getIdAnswer(0), "");
    // Before calcAnswers the index reads as 0, which is also a valid button, so 0 alone does not
    // show that a right answer has been placed.
    EXPECT_EQ(empty.getRightAnswerIndex(), 0);
    EXPECT_EQ(empty.getAnswesComboIds().size(), 0);
    EXPECT_EQ(empty.getChoosedAnswers().size(), 0);
    EXPECT_EQ(empty.getData().getJSONString(), before) << "reading adds no keys";

    // A record that is no question still gets four (empty) shown answers.
    QuestionModel garbage;
    garbage.set("not json");
    garbage.calcAnswers("C1C2P1");
    EXPECT_EQ(garbage.getChoosedAnswers().size(), 4);
    EXPECT_EQ(garbage.getIdAnswer(garbage.getRightAnswerIndex()), "");
}

// Every combo of three different types, over many seeds.
TEST_F(QuestionModelTest, CalcAnswersKeepsItsInvariantsOverManySeeds) {
    // Six types taken three at a time in order give 6 * 5 * 4 = 120 combos. With seed % 120 over
    // 600 seeds, each combo is used five times.
    std::vector<std::string> combos;
    const char* types[] = {"C1", "C2", "P1", "P2", "B1", "B2"};
    for (const char* a : types)
        for (const char* b : types)
            for (const char* c : types)
                if (std::set<std::string>{a, b, c}.size() == 3) combos.push_back(std::string(a) + b + c);
    std::set<int> rightButtons;
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        zv::Lib::seed(seed);
        const std::string combo = combos[seed % combos.size()];
        QuestionModel q(parsed(questionJson()));
        q.calcAnswers(combo);
        expectConsistent(q, combo);
        rightButtons.insert(q.getRightAnswerIndex());
        // Stops at the first bad seed, so the log names the seed and combo to reproduce instead of
        // repeating the failure hundreds of times.
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << seed << " combo " << combo;
            return;
        }
    }
    EXPECT_EQ(rightButtons.size(), 4u) << "the right answer reaches every button";
}

// With the buttons drawn as 2, 0, 3, 1 the record is fixed to the byte.
TEST_F(QuestionModelTest, CalcAnswersWritesTheChoiceIntoTheRecord) {
    // One draw per answer, the right one first and then the combo's order: R goes to button 2, C2
    // to 0, C1 to 3 and P1 to 1. Read by button that is C2, P1, R, C1.
    const std::vector<int> raws = {2, 0, 3, 1};
    size_t next = 0;
    zv::Lib::setRandomSource([&raws, &next] { return raws[next++ % raws.size()]; });
    QuestionModel q(parsed(R"({"id":5,"answers":{"R":{"id":1,"caption":"a"},"C2":{"id":"x","caption":"b"},)"
                           R"("C1":{"id":3,"caption":"c"},"P1":{"id":"y","caption":"d"}}})"));
    q.calcAnswers("C2C1P1");
    // Comparing the whole text also fixes key order and value types. The ids 1 and 3 stay integers
    // in the source answers but become "1" and "3" in everything calcAnswers adds. The button map
    // sits inside "answers", while the other three results are top-level keys.
    EXPECT_EQ(q.getData().getJSONString(),
              R"({"id":5,"answers":{"R":{"id":1,"caption":"a"},"C2":{"id":"x","caption":"b"},)"
              R"("C1":{"id":3,"caption":"c"},"P1":{"id":"y","caption":"d"},)"
              R"("idAnswerToButtonIndex":{"x":0,"y":1,"1":2,"3":3}},"answerCombo":"C2C1P1",)"
              R"("choosedAnswers":{"rightAnswerIndex":2,"hardestWrongAnswerIndex":3,"data":[)"
              R"({"id":"x","text":"b","type":"C2"},{"id":"y","text":"d","type":"P1"},)"
              R"({"id":"1","text":"a","type":"R"},{"id":"3","text":"c","type":"C1"}]},)"
              R"("answersComboIds":["x","3","y"]})");
}

TEST_F(QuestionModelTest, HardestWrongAnswerIsTheHeaviestFirstInComboOrder) {
    struct Case {
        const char* combo;
        const char* hardest;
    };
    // Weight decides before position: C1 beats C2 although C2 is named first, and P2 wins from the
    // last place. Several seeds show that the button order has no influence.
    const Case cases[] = {{"P2B2B1", "P2"}, {"C2C1P1", "C1"}, {"B2B1P2", "P2"}, {"B1C1C2", "C1"}};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        for (const Case& c : cases) {
            zv::Lib::seed(seed);
            QuestionModel q(parsed(questionJson()));
            q.calcAnswers(c.combo);
            EXPECT_EQ(q.getChoosedAnswers()[q.getHardestWrongAnswerIndex()]["type"].getString(), c.hardest)
                << c.combo;
        }
    }
    // A repeated type (not a normal combo, placed directly): the earlier one wins the tie.
    const std::vector<int> raws = {0, 1, 2, 3};
    size_t next = 0;
    zv::Lib::setRandomSource([&raws, &next] { return raws[next++ % raws.size()]; });
    ApiObject choosed;
    ApiObject ids;
    ids.setArray();
    // Called directly because calcAnswers would replace a combo with a repeated type. The draws
    // put R on button 0, the two P1 entries on 1 and 2 and B1 on 3, so the first P1 gives index 1.
    zv::calcAnswersFromCombo("P1P1B1", parsed(questionJson())["answers"], choosed, ids);
    EXPECT_EQ(choosed["hardestWrongAnswerIndex"].getInt(), 1);
}

TEST_F(QuestionModelTest, StoredComboWinsAndTheButtonsAreDrawnAgain) {
    zv::Lib::seed(11);
    QuestionModel q(parsed(questionJson(R"(,"answerCombo":"P1P2B1")")));
    q.calcAnswers("C1C2P1");
    std::vector<std::string> first = expectConsistent(q, "P1P2B1");
    bool reordered = false;
    // Any single redraw may repeat the old order by chance, so up to 20 are tried and one
    // difference is enough. Each redraw is also checked in full, which would expose a button index
    // left over from the previous order.
    for (int again = 0; again < 20 && !reordered; ++again) {
        q.calcAnswers("C1C2P1");
        reordered = expectConsistent(q, "P1P2B1") != first;
    }
    EXPECT_TRUE(reordered) << "a second calcAnswers draws a new order";
    // The combo given the first time is stored and wins later.
    QuestionModel fresh(parsed(questionJson()));
    // The first call finds no stored combo and saves the one it is given, so the second call's
    // argument is ignored.
    fresh.calcAnswers("B2B1P2");
    fresh.calcAnswers("C1C2P1");
    expectConsistent(fresh, "B2B1P2");
}

// A combo that does not name three different types the question has falls
// back to the given one, then to three types it has.
TEST_F(QuestionModelTest, UnusableCombosFallBack) {
    struct Case {
        const char* stored;  // null: none stored
        const char* given;
        std::vector<std::string> lacks;
        const char* used;
        bool logged;
    };
    // When neither combo is usable, the given one's valid, distinct types are kept in order and
    // the gaps filled from C1, C2, P1, P2, B1, B2. "X9C2B1" keeps C2 and B1 and gains C1.
    // "C1C2P1C1" has a fourth piece, so it is logged even though the result is its first three
    // types. A bad stored combo is logged even when the given one works.
    const Case cases[] = {
        {nullptr, "C1C2P1", {}, "C1C2P1", false},
        {"P1P2B1", "C1C2P1", {"P2"}, "C1C2P1", true},
        {"P1P2", "C1C2P1", {}, "C1C2P1", true},
        {"R C1P1", "B1B2C2", {}, "B1B2C2", true},
        {nullptr, "C1C2P1", {"P1"}, "C1C2P2", true},
        {nullptr, "C1C1B2", {}, "C1B2C2", true},
        {nullptr, "C1C2", {}, "C1C2P1", true},
        {nullptr, "", {}, "C1C2P1", true},
        {nullptr, "RRC1P1", {}, "C1P1C2", true},
        {nullptr, "X9C2B1", {}, "C2B1C1", true},
        {"P1P1P1", "P1P1P1", {"C1", "C2"}, "P1P2B1", true},
        {nullptr, "C1C2P1C1", {}, "C1C2P1", true},
    };
    for (const Case& c : cases) {
        // The buttons change with the seed, but the combo chosen must not.
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            zv::Lib::seed(seed);
            // Each run is judged on its own messages; without clearing, one logged fallback would
            // make the next clean case fail.
            log().clear();
            const std::string extra = c.stored ? std::string(R"(,"answerCombo":")") + c.stored + "\"" : "";
            QuestionModel q(parsed(questionJson(extra, c.lacks)));
            q.calcAnswers(c.given);
            expectConsistent(q, c.used);
            EXPECT_EQ(log().contains("answer combo"), c.logged) << c.given;
        }
    }
}

// Fewer than three wrong types: the missing ones are shown empty, still four types.
TEST_F(QuestionModelTest, QuestionWithTooFewTypesStillShowsFourEntries) {
    zv::Lib::seed(3);
    // Only C1 and B1 remain. C1 is kept from the given combo, B1 is the only other type present,
    // and C2, the first absent type, fills the third place with an empty id.
    QuestionModel q(parsed(questionJson("", {"C2", "P1", "P2", "B2"})));
    q.calcAnswers("C1C2P1");
    EXPECT_EQ(q.getAnswerCombo(), "C1B1C2");
    ApiObject data = q.getChoosedAnswers();
    std::set<std::string> types;
    for (int i = 0; i < 4; ++i) types.insert(data[i]["type"].getString());
    EXPECT_EQ(types, (std::set<std::string>{"R", "C1", "B1", "C2"}));
    EXPECT_EQ(q.getAnswesComboIds()[2].getString(), "");
    EXPECT_EQ(data[q.getHardestWrongAnswerIndex()]["type"].getString(), "C1");
}

}  // namespace
