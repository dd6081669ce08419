// Power-ups for both sides through the standing play scenarios: taps on the
// question screen's power-up buttons, opponent requests on the bus.
#include "PlayFixture.h"

#include <functional>
#include <set>

namespace {

using play_test::ApiObject;
using play_test::Heard;

class PowerUpsScenarioTest : public play_test::PlayFixture {
protected:
    // Both sides answer the running question; the next one starts.
    void nextQuestion() {
        const int started = count("question.start");
        if (screen.isAnswerEnabled(right())) screen.pressAnswer(right());
        opponentAnswers(wrong());
        ASSERT_TRUE(runUntil("question.start", started + 1, 10));
        step();
    }
    void opponentRequests(const std::string& type) {
        publish("opponent.powerup.request",
                parsed(R"({"type":")" + type + R"(","idQuestion":"0","timestamp":)" + std::to_string(now()) + "}"));
    }
    // Alerts shown since the journal was cleared.
    std::vector<std::string> alerts() const {
        std::vector<std::string> out;
        for (const std::string& line : screen.getJournal())
            if (line.rfind("showAlertInTV(", 0) == 0) out.push_back(line.substr(14, line.size() - 15));
        return out;
    }
    size_t indexOf(const std::string& name) const {
        const auto order = names();
        return static_cast<size_t>(std::find(order.begin(), order.end(), name) - order.begin());
    }
};

TEST_F(PowerUpsScenarioTest, PlayerRequestsAreGrantedRefusedOrIgnoredByTheirState) {
    struct Case {
        const char* name;
        std::function<void()> before;
        int button;          // the power-up tapped
        const char* alert;   // shown, "" for none
        bool granted;
    };
    auto tap = [this](int button) { return [this, button]() { screen.releasePowerUp(button); }; };
    auto then = [](std::function<void()> a, std::function<void()> b) {
        return [a, b]() {
            a();
            b();
        };
    };
    auto next = [this]() { nextQuestion(); };
    auto nothing = []() {};
    const std::vector<Case> cases = {
        {"remove-2", nothing, 0, "Two answers have been removed!", true},
        {"copy-cat", nothing, 1, "", true},
        {"double-down", nothing, 2, "Double points for this question!", true},
        {"remove-2 again later", then(tap(0), next), 0, "You don't have a remove-2", false},
        {"copy-cat again later", then(tap(1), next), 1, "You don't have a copy-cat", false},
        {"double-down again later", then(tap(2), next), 2, "You don't have a double-down", false},
        {"a second one in the question", tap(0), 2, "Only one Power-Up can be used per question", false},
        {"copy-cat after a spent remove-2", then(tap(0), next), 1, "", true},
        {"double-down after a spent copy-cat", then(tap(1), next), 2, "Double points for this question!", true},
        {"copy-cat while the opponent copies",
         [this]() { opponentRequests("CopyCat"); }, 1,
         "Copying is unavailable because your opponent is copying you", false},
        {"after the player's answer", [this]() { screen.pressAnswer(0); }, 2, "", false},
        {"after the time-out", []() { publish("question.timeout"); }, 0, "", false},
        {"during the tutorial", []() { publish("block.pawerups"); }, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startQuiz(play_test::quizJson(4));
        step();
        c.before();
        const int grantedBefore = count("question.player.powerup");
        screen.clearJournal();
        ASSERT_TRUE(screen.releasePowerUp(c.button));
        EXPECT_EQ(alerts(), *c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        EXPECT_EQ(count("question.player.powerup") - grantedBefore, c.granted ? 1 : 0);
        heard.clear();
    }
}

TEST_F(PowerUpsScenarioTest, ARequestWithNoQuestionOnScreenIsIgnored) {
    screen.releasePowerUp(0);
    screen.releasePowerUp(1);
    EXPECT_EQ(count("question.player.powerup"), 0);
    EXPECT_TRUE(screen.getJournal().empty());
    EXPECT_TRUE(log().contains("request with no question on screen ignored"));
}

TEST_F(PowerUpsScenarioTest, RemoveTwoTakesTwoWrongAnswersAndAnnouncesThem) {
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        zv::Lib::seed(seed);
        heard.clear();
        startQuiz(play_test::quizJson(2));
        step();
        screen.clearJournal();
        ASSERT_TRUE(screen.releasePowerUp(0));
        std::vector<int> removed;
        for (const std::string& line : screen.getJournal())
            if (line.rfind("disableAnswer(", 0) == 0) removed.push_back(line[14] - '0');
        ASSERT_EQ(removed.size(), 2u);
        EXPECT_NE(removed[0], removed[1]);
        EXPECT_NE(removed[0], right());
        EXPECT_NE(removed[1], right());
        EXPECT_FALSE(screen.isAnswerEnabled(removed[0]));
        EXPECT_TRUE(screen.isAnswerEnabled(right()));
        EXPECT_TRUE(screen.isPowerUpFadedOut(0));
        seen.insert(removed.begin(), removed.end());
        const ApiObject announced = all("question.player.powerup").at(0)->data;
        EXPECT_EQ(announced.size(), 4);
        EXPECT_EQ(announced["type"].getString(), "Remove2");
        EXPECT_EQ(announced["idQuestion"].getString(), current()->getId());
        EXPECT_TRUE(announced["timestamp"].getData().IsString());
        ASSERT_EQ(announced["affectedAsnwersIds"].size(), 2);
        EXPECT_EQ(announced["affectedAsnwersIds"][0].getString(), current()->getIdAnswer(removed[0]));
        EXPECT_EQ(announced["affectedAsnwersIds"][1].getString(), current()->getIdAnswer(removed[1]));
    }
    EXPECT_EQ(seen.size(), 4u);  // every position is sometimes wrong
}

TEST_F(PowerUpsScenarioTest, TheOpponentsRemoveTwoDisablesNothingOnScreen) {
    startQuiz(play_test::quizJson(2));
    step();
    screen.clearJournal();
    opponentRequests("Remove2");
    ASSERT_EQ(count("question.opponent.powerup"), 1);
    EXPECT_EQ(all("question.opponent.powerup")[0]->data["affectedAsnwersIds"].size(), 2);
    EXPECT_EQ(all("question.opponent.powerup")[0]->data["idQuestion"].getString(), current()->getId());
    EXPECT_EQ(screen.getJournal(), (std::vector<std::string>{"showPowerUp(3)"}));
    // Once a quiz, and its button retires at the next question.
    nextQuestion();
    EXPECT_TRUE(journalHas("setPowerUpEnabled(3,false)"));
    opponentRequests("Remove2");
    EXPECT_EQ(count("question.opponent.powerup"), 1);
    EXPECT_TRUE(analytics.empty());
}

TEST_F(PowerUpsScenarioTest, ACopyCatTakesTheOtherSidesAnswerBeforeItsAnnouncements) {
    // The player copies an answer already given.
    startQuiz(play_test::quizJson(2));
    step();
    opponentAnswers(3);
    ASSERT_TRUE(screen.releasePowerUp(1));
    ASSERT_EQ(count("question.player_answered"), 1);
    EXPECT_EQ(all("question.player_answered")[0]->data.getJSONString(),
              all("question.opponent_answered")[0]->data.getJSONString());
    EXPECT_LT(indexOf("question.player_answered"), indexOf("question.player.powerup"));
    EXPECT_LT(indexOf("question.player.powerup"), indexOf("question.player.powerup.copy_cat"));
    EXPECT_TRUE(journalHas("setEnabled(false)"));
    EXPECT_FALSE(screen.isAnswerEnabled(0));

    // The player copies first: the answer follows the opponent's.
    heard.clear();
    startQuiz(play_test::quizJson(2));
    step();
    ASSERT_TRUE(screen.releasePowerUp(1));
    EXPECT_EQ(count("question.player_answered"), 0);
    opponentAnswers(2);
    ASSERT_EQ(count("question.player_answered"), 1);
    EXPECT_EQ(all("question.player_answered")[0]->data["buttonIndex"].getInt(), 2);
    // A second opponent answer is not copied again.
    opponentAnswers(1);
    EXPECT_EQ(count("question.player_answered"), 1);

    // The opponent copies the player's answer.
    heard.clear();
    startQuiz(play_test::quizJson(2));
    step();
    ASSERT_TRUE(screen.pressAnswer(1));
    opponentRequests("CopyCat");
    ASSERT_EQ(count("question.opponent_answered"), 1);
    EXPECT_EQ(all("question.opponent_answered")[0]->data.getJSONString(),
              all("question.player_answered")[0]->data.getJSONString());
    EXPECT_LT(indexOf("question.opponent_answered"), indexOf("question.opponent.powerup"));
    EXPECT_TRUE(journalHas("showPowerUp(4)"));

    // The opponent may not copy a copying player.
    heard.clear();
    startQuiz(play_test::quizJson(2));
    step();
    ASSERT_TRUE(screen.releasePowerUp(1));
    opponentRequests("CopyCat");
    EXPECT_EQ(count("opponent.powerup.copy_cat.request.player_is_already_copy_cating"), 1);
    EXPECT_EQ(count("question.opponent.powerup"), 0);
}

TEST_F(PowerUpsScenarioTest, LevelUpCountsGoDownAndDisabledOnesStayOffForTheQuiz) {
    models.playerProfile.set(R"({"isLevelUpActive":true,"powerUps":{"remove2":1,"copyCat":0,"doubleDown":2}})");
    // The level-up game takes copy-cat away before its quiz starts.
    publish("player.powerup.copy_cat.disable");
    EXPECT_TRUE(screen.isPowerUpFadedOut(1));
    startQuiz(play_test::quizJson(4));
    step();
    screen.clearJournal();
    ASSERT_TRUE(screen.releasePowerUp(1));
    EXPECT_EQ(alerts(), std::vector<std::string>{"You don't have a copy-cat"});
    ASSERT_TRUE(screen.releasePowerUp(0));
    EXPECT_EQ(models.playerProfile.getRemove2Count(), 0);
    nextQuestion();
    ASSERT_TRUE(screen.releasePowerUp(2));
    EXPECT_EQ(models.playerProfile.getDoubleDownCount(), 1);
    EXPECT_EQ(models.playerProfile.getCopyCatCount(), 0);
    // After the quiz the next quiz has copy-cat again.
    publish("quiz.ended");
    heard.clear();
    startQuiz(play_test::quizJson(2));
    step();
    ASSERT_TRUE(screen.releasePowerUp(1));
    EXPECT_EQ(count("question.player.powerup"), 1);
    // A count already at 0 is not written below it.
    EXPECT_EQ(models.playerProfile.getCopyCatCount(), 0);
}

TEST_F(PowerUpsScenarioTest, ThePlayersPowerUpsAreLoggedByName) {
    startQuiz(play_test::quizJson(4));
    step();
    screen.releasePowerUp(0);
    nextQuestion();
    screen.releasePowerUp(1);
    nextQuestion();
    screen.releasePowerUp(2);
    opponentRequests("DoubleDown");
    EXPECT_EQ(analytics, (std::vector<std::string>{"zv_powerup_used_remove_2", "zv_powerup_used_copy",
                                                   "zv_powerup_used_double_down"}));
}

TEST_F(PowerUpsScenarioTest, AFriendsPowerUpOnTheFirstQuestionStaysSpent) {
    // As the replayed friend does: its request at the first "question.started",
    // which the quiz flow publishes inside its own "quiz.start".
    const int64_t id = zv::EventBus::instance()->subscribe("question.started", [this](const zv::Event&) {
        if (count("question.start") == 1) opponentRequests("DoubleDown");
    });
    startQuiz(play_test::quizJson(3));
    ASSERT_EQ(count("question.opponent.powerup"), 1);
    step();
    nextQuestion();
    opponentRequests("DoubleDown");
    EXPECT_EQ(count("question.opponent.powerup"), 1);
    zv::EventBus::instance()->unsubscribe(id, "question.started");
}

TEST_F(PowerUpsScenarioTest, PlayerInputMapsEveryPowerUpButtonToItsRequest) {
    const std::vector<std::pair<const char*, const char*>> requests = {
        {"player.powerup.remove2.request", "Remove2"},     {"player.powerup.copy_cat.request", "CopyCat"},
        {"player.powerup.double_down.request", "DoubleDown"}, {"opponent.powerup.remove2.request", "Remove2"},
        {"opponent.powerup.copy_cat.request", "CopyCat"},   {"opponent.powerup.double_down.request", "DoubleDown"},
    };
    screen.setPowerUpFadedOut(4, true);
    for (int button = 0; button < 6; ++button) {
        SCOPED_TRACE(button);
        heard.clear();
        ASSERT_TRUE(screen.releasePowerUp(button));
        ASSERT_EQ(count(requests[button].first), 1);
        const ApiObject request = all(requests[button].first)[0]->data;
        EXPECT_EQ(request["type"].getString(), requests[button].second);
        EXPECT_EQ(request["timestamp"].getString(), std::to_string(now()));
        EXPECT_TRUE(request["timestamp"].getData().IsString());
    }
    heard.clear();
    EXPECT_FALSE(screen.releasePowerUp(6));
    EXPECT_TRUE(heard.empty());
}

}  // namespace
