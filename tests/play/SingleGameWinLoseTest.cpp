// The win/lose screen of a single game with the fake server's pictures:
// the verdict and picture follow the points, and the result screen follows
// 4 s later unless the player has left.
#include "../game/GameServerFixture.h"

#include "game/models/ModelsCtrl.h"
#include "play/SingleGameScenario.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "app/root/AppScreenViewCtrls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using zv::ApiObject;

class StandInScreens : public zv::ZVScreens {
public:
    std::string getCurrentScreenStateName() override { return current; }
    std::string current;
};

class SingleGameWinLoseTest : public game_test::GameServerFixture {};

TEST_F(SingleGameWinLoseTest, VerdictAndPictureFollowThePointsThenTheResultScreen) {
    const struct {
        int player, opponent;
        const char* label;
        bool left;  // the player left before the pictures came
    } cases[] = {
        {6, 5, "You Won!", false}, {0, 0, "You tied", false}, {2, 9, "You lost", false}, {6, 5, "", true}};
    zv::AppScreenCtrl::resetForTesting();
    // Belongs to the controller that was just reset and is used by all the cases, so the next
    // reset has to wait until the loop is over.
    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    StandInScreens screens;
    zv::ZVScreens::setInstance(&screens);
    for (const auto& c : cases) {
        zv::ModelsCtrl models(api);
        zv::ModelsCtrl::install(&models);
        zv::QSWinLoseScreenCtrl& screen = root->getCtrls().qsWinLoseScreenCtrl;
        screen.clearJournal();
        auto results = record("screens.makeTransition");
        {
            zv::SingleGameScenario game;
            ApiObject points;
            points["playerPoints"] = c.player;
            points["opponentPoints"] = c.opponent;
            zv::EventBus::instance()->publish("quiz.ended", points);
            // Set before the transition is published, so the scenario finds the player on the
            // right screen, or already at home, whenever it asks.
            screens.current = c.left ? "HomeScreenState" : "QSWinLoseScreenState";
            ApiObject shown;
            shown["from"] = "QSQuestionScreenState";
            shown["to"] = "QSWinLoseScreenState";
            zv::EventBus::instance()->publish("screens.makeTransition.ended", shown);
            ASSERT_TRUE(answered("Game.getWinLoseImages", 1));
            // Three pictures: win, tie and loss. All are in the cache before the paths are read
            // below, whichever verdict the case has.
            ASSERT_TRUE(waitFor([&] { return models.games.getPicturesCache().cachedCount() == 3; },
                                std::chrono::seconds(30)));
            // The result is ignored on purpose. For a player who left, the journal should stay
            // empty, so the wait runs its full 2 s as a chance for a wrong entry; otherwise it
            // ends with the first entry.
            waitFor(
                [&] {
                    pump();
                    return !screen.getJournal().empty();
                },
                std::chrono::seconds(c.left ? 2 : 30));
            // 6 to 5 takes the win picture, 0 to 0 the tie and 2 to 9 the loss.
            const std::string expectedPicture = c.opponent < c.player    ? models.games.getWinImagePath()
                                                : c.opponent == c.player ? models.games.getTiedImagePath()
                                                                         : models.games.getLoseImagePath();
            if (c.left) {
                EXPECT_TRUE(screen.getJournal().empty());
            } else {
                // Without this, an empty path would still match, as "showImage()" on both sides.
                EXPECT_FALSE(expectedPicture.empty());
                // Compares the whole journal, so the picture must come before the label and
                // nothing may be added.
                EXPECT_EQ(screen.getJournal(), (std::vector<std::string>{"showImage(" + expectedPicture + ")",
                                                                         std::string("setQuizResultLabel(") +
                                                                             c.label + ")"}))
                    << c.label;
            }
            auto toResult = [&] {
                int n = 0;
                // The comparison adds 1 or 0, which counts the transitions to the result screen
                // and leaves out those to other screens.
                for (const ApiObject& e : results->events) n += e["to"].getString() == "QSResultScreenState";
                return n;
            };
            // 3.9 s and then 0.2 s more bracket the 4 s pause: nothing at 3.9, one transition by
            // 4.1, or still none if the player left.
            advance(3.9);
            EXPECT_EQ(toResult(), 0) << c.label;
            advance(0.2);
            EXPECT_EQ(toResult(), c.left ? 0 : 1) << c.label;
            settle();
            pump();
        }
        zv::ModelsCtrl::install(nullptr);
        // Clears the request counts, so that the wait for one answered picture call in the next
        // case isn't met by this one.
        ASSERT_TRUE(server.reset());
    }
    zv::ZVScreens::setInstance(nullptr);
    zv::AppScreenCtrl::resetForTesting();
}

TEST_F(SingleGameWinLoseTest, PicturesThatFailToLoadStillLeadToTheResultScreen) {
    // Two places to fail: the call that names the pictures, or the download of a single picture
    // after that call has succeeded.
    const char* failures[] = {"call", "picture"};
    zv::AppScreenCtrl::resetForTesting();
    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    StandInScreens screens;
    screens.current = "QSWinLoseScreenState";
    zv::ZVScreens::setInstance(&screens);
    for (const char* failure : failures) {
        // Comes before replyStatus, so the failure of the previous pass is gone and the one set
        // next stays in force.
        ASSERT_TRUE(server.reset());
        if (std::string(failure) == "call")
            ASSERT_TRUE(server.replyStatus("Game.getWinLoseImages", 500));
        else
            ASSERT_TRUE(server.replyStatus(picturePath("result-win.jpg"), 404));
        zv::ModelsCtrl models(api);
        zv::ModelsCtrl::install(&models);
        zv::QSWinLoseScreenCtrl& screen = root->getCtrls().qsWinLoseScreenCtrl;
        screen.clearJournal();
        auto results = record("screens.makeTransition");
        {
            zv::SingleGameScenario game;
            ApiObject points;
            // 3 to 1 is a win, so the failing win picture is the very one this verdict would show.
            points["playerPoints"] = 3;
            points["opponentPoints"] = 1;
            zv::EventBus::instance()->publish("quiz.ended", points);
            ApiObject shown;
            shown["from"] = "QSQuestionScreenState";
            shown["to"] = "QSWinLoseScreenState";
            zv::EventBus::instance()->publish("screens.makeTransition.ended", shown);
            EXPECT_TRUE(waitFor(
                [&] {
                    pump();
                    return !screen.getJournal().empty();
                },
                std::chrono::seconds(60)))
                << failure;
            // The label alone: the verdict comes from the points and doesn't depend on the
            // pictures, and no showImage call is made.
            EXPECT_EQ(screen.getJournal(), std::vector<std::string>{"setQuizResultLabel(You Won!)"}) << failure;
            EXPECT_TRUE(log().contains("the pictures did not load")) << failure;
            auto toResult = [&] {
                int n = 0;
                for (const ApiObject& e : results->events) n += e["to"].getString() == "QSResultScreenState";
                return n;
            };
            // The same bracket around 4 s as in the test above; a failed load neither shortens the
            // pause nor stops the game from moving on.
            advance(3.9);
            EXPECT_EQ(toResult(), 0) << failure;
            advance(0.2);
            EXPECT_EQ(toResult(), 1) << failure;
            settle();
            pump();
        }
        zv::ModelsCtrl::install(nullptr);
    }
    zv::ZVScreens::setInstance(nullptr);
    zv::AppScreenCtrl::resetForTesting();
}

}  // namespace
