/*
 * Taps the home screen's buttons and feed rows and checks what follows in events, alerts, server
 * calls and the lists of games and tips. A test puts its state into the models, fills the feed
 * through pressGame() or pressTip() where it needs a row, and reads the results after the tap.
 * Where a handler acts before the server answers, the checks stand before answered(). Table rows
 * share one fixture, so events and alerts pile up unless a row clears or counts them.
 */
#include "HomeAppFixture.h"

#include "app/Scenarios.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableView.h"

#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// The home scenario's handlers, reached by taps on the home view's buttons
// and feed rows.
class HomeScreenScenarioHandlersTest : public home_test::HomeAppFixture {};

// The whole list is compared in order, so an event too many, or a setup that comes after the event
// it belongs to, fails the row.
TEST_F(HomeScreenScenarioHandlersTest, FriendGameRowsPublishTheSetupThenTheirEvent) {
    struct Case {
        const char* stage;
        std::vector<std::string> events;
    } cases[] = {
        // The friend game's flow answers a new or continued game with the matching screen.
        {"challenged",
         {"game.with.friend.setup", "game.with.friend.continue", "screens.makeTransition:OpponentMatchingScreenState"}},
        {"nudged",
         {"game.with.friend.setup", "game.with.friend.continue", "screens.makeTransition:OpponentMatchingScreenState"}},
        {"waittimeout", {"game.with.friend.setup", "game.with.friend.show_results.from_game_list"}},
        {"friendAcceptedInvitation",
         {"game.with.friend.setup", "game.with.friend.startnew", "screens.makeTransition:OpponentMatchingScreenState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Drops the events of the row before, as the comparison takes in the full list.
        recorder->events.clear();
        pressGame(game("g", c.stage));
        EXPECT_EQ(recorder->events, c.events);
    }
}

TEST_F(HomeScreenScenarioHandlersTest, PlayNowStartsASingleGameAndAGuestIsAskedToLogInForAFriendGame) {
    // An authLevel of 0 makes the player a guest, and only this field of the profile is changed.
    models->playerProfile.getJSON()["authLevel"] = 0;
    // The buttons are found by their place in the view's widget list, 5 for Play Now and 6 for
    // Play a Friend, so a widget added before them would shift these taps.
    tap(view().getScreenWidgets().getNodes()[5]->getPosition());
    tap(view().getScreenWidgets().getNodes()[6]->getPosition());
    // The single game's flow answers its start with the matching screen;
    // the guest's Play a Friend only asks for a log-in.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"game.single.setup", "game.single.start",
                                        "screens.makeTransition:OpponentMatchingScreenState", "auth.requestLogin"}));
    recorder->events.clear();

    // With an authLevel of 2 the same button leads to the friend screen instead of the log-in.
    models->playerProfile.getJSON()["authLevel"] = 2;
    tap(view().getScreenWidgets().getNodes()[6]->getPosition());
    EXPECT_EQ(transitions(), std::vector<std::string>{"PlayAFriendScreenState"});
}

TEST_F(HomeScreenScenarioHandlersTest, WithoutASessionTheButtonsDoNothingAndARefreshStopsAtOnce) {
    // An empty sid is how the models say that there is no session.
    models->setSessionDataJSON(R"({"sid":""})");
    // The button at 5 starts a single game in mode 1 and the level-up in mode 2, so both handlers
    // are tried.
    for (int mode : {1, 2}) {
        home().setMode(mode);
        tap(view().getScreenWidgets().getNodes()[5]->getPosition());
    }
    tap(view().getScreenWidgets().getNodes()[6]->getPosition());
    // The refresh is started and stopped within this one call, so the next line can check it
    // without any time passing.
    feed()->getTableScrollView()->startRefreshing();
    EXPECT_FALSE(feed()->getTableScrollView()->isRefreshing());
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(server.count("GameWithFriend.getCurrentGames"), 0u);
}

// Power-up counts, the without-power-ups modifier and the answer to the
// purchase question → the level-up game or the shop.
TEST_F(HomeScreenScenarioHandlersTest, LevelUpStartsAtOnceWithEveryPowerUpElseAsksAboutTheShop) {
    // Starting the level-up game means these two events in this order.
    const Events game = {"game.single.levelup.setup", "game.single.levelup.request"};
    // The answer is the code handed to answerAlert(): -2 for No, -1 for Yes and -3 for closing the
    // question without a button. Only No goes on to the game, while Yes and a dismissal both open
    // the shop. The question comes when a count is 0 or absent, so -1 counts as held, and the
    // withoutPowerups modifier skips it.
    struct Case {
        const char* what;
        const char* profile;
        int answer;  // 0: no question expected
        Events events;
        std::vector<std::string> shop;
    } cases[] = {
        {"all held", R"({"powerUps":{"remove2":2,"copyCat":1,"doubleDown":5}})", 0, game, {}},
        {"a negative count counts", R"({"powerUps":{"remove2":-1,"copyCat":1,"doubleDown":1}})", 0, game, {}},
        {"without power-ups", R"({"powerUps":{"remove2":0},"zvModifiers":["withoutPowerups"]})", 0, game, {}},
        {"one missing, No", R"({"powerUps":{"remove2":1,"copyCat":0,"doubleDown":1}})", -2, game, {}},
        {"one missing, Yes", R"({"powerUps":{"remove2":1,"copyCat":1,"doubleDown":0}})", -1, {}, {"PowerUpShopScreenState"}},
        {"none, dismissed", R"({"powerUps":{}})", -3, {}, {"PowerUpShopScreenState"}},
    };
    // Turns the button at 5 into the level-up button, which the taps below rely on.
    home().setMode(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zv::ApiObject profile;
        profile.parseJSON(c.profile);
        profile["id"] = "p1";
        // The modifiers of the profile before stay unless the record has its own.
        if (!profile.isKeySet("zvModifiers")) profile["zvModifiers"].setArray();
        models->playerProfile.set(profile);
        recorder->events.clear();
        // Alerts pile up over the rows, so only the difference to this count tells whether the tap
        // asked a question.
        const size_t shown = alerts.size();
        tap(view().getScreenWidgets().getNodes()[5]->getPosition());
        frames(2);
        if (c.answer != 0) {
            ASSERT_EQ(alerts.size(), shown + 1);
            EXPECT_EQ(alerts.back(),
                      "|Would you like to purchase Power-Ups to help you defeat the Zevolant to Level Up?|No|Yes|");
            // Neither the game nor the shop may be chosen while the question is open.
            EXPECT_TRUE(named().empty()) << "nothing before the answer";
            answerAlert(c.answer);
        } else {
            EXPECT_EQ(alerts.size(), shown);
        }
        const Events events = named();
        // Guards the range below, which would run past the end if fewer events had come than
        // expected.
        ASSERT_GE(events.size(), c.events.size());
        EXPECT_EQ(Events(events.begin(), events.begin() + static_cast<long>(c.events.size())), c.events);
        // An empty beginning matches any list, so the rows that lead to the shop need a check that
        // nothing was published at all.
        if (c.events.empty()) {
            EXPECT_TRUE(events.empty());
        }
        // The level-up flow answers its start with the matching screen, as
        // soon as its own steps allow; only the shop is this handler's.
        std::vector<std::string> asked = transitions();
        asked.erase(std::remove(asked.begin(), asked.end(), "OpponentMatchingScreenState"), asked.end());
        EXPECT_EQ(asked, c.shop);
        // Lets the flow that was started come to rest, so that its late events do not fall into
        // the next row.
        settle();
        pump();
    }
}

// Runs the button of the verification row twice, for a code of 1 and of 0, and expects its own
// message for each.
TEST_F(HomeScreenScenarioHandlersTest, ResendingTheVerificationEmailTellsTheAnswerAndHidesTheBusyOverlay) {
    struct Case {
        int code;
        const char* alert;
    } cases[] = {
        {1, "Registration|Verification e-mail successfully sent.|Ok||"},
        {0, "Registration|Verification e-mail sending failed. Please try again later.|Ok||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts the row with a fresh server, since the wait below goes by the number of calls and
        // expects one.
        ASSERT_TRUE(server.reset());
        ASSERT_TRUE(server.replyResult("Auth.sendVerificationEmail", "{\"code\":" + std::to_string(c.code) + "}"));
        // The flag is set before the feed is filled, so that the rebuild puts in the verification
        // row.
        home().setDisplayEmailVerificationRequired(true);
        home().setGamesAndTips({}, {});
        // Looks up the row's position instead of assuming one.
        press(feed()->itemIndexByType(zv::FeedType::EmailVerification), false);
        // Checked before the answer is waited for, as the overlay has to cover the time of the
        // call.
        EXPECT_TRUE(busyShowing());
        ASSERT_TRUE(answered("Auth.sendVerificationEmail", 1));
        EXPECT_EQ(lastAlert(), c.alert);
        answerAlert(-1);
        advance(1);
        EXPECT_FALSE(busyShowing());
    }
}

TEST_F(HomeScreenScenarioHandlersTest, DecliningAChallengeAsksFirstAndYesRemovesTheRowBeforeTheServerAnswers) {
    // The models get a second game that the feed does not show, so that g2 left over at the end
    // proves only the declined game went.
    models->games.getGames() = {game("g1", "challenged", "p101", "Ann"), game("g2", "results")};
    pressGame(game("g1", "challenged", "p101", "Ann"), true);
    EXPECT_EQ(lastAlert(), "Decline|Are you sure you want to decline the challenge from Ann?|No|Yes|");
    // No changes neither list, and the row stays there for the second try.
    answerAlert(-2);
    EXPECT_EQ(feedGameIds(), std::vector<std::string>{"g1"});
    EXPECT_EQ(modelGameIds(), (std::vector<std::string>{"g1", "g2"}));

    // Opens the question again, and the two frames give the alert time to appear.
    press(1, true);
    frames(2);
    // Answers through the platform's callback itself, so that the lists can be read before the
    // server's reply is handled. The alert is named by its number, "alert-2" for the second one
    // shown.
    platform::alertDidDismiss(platform::JavaValue::string("alert-" + std::to_string(alerts.size())), -1);
    // Before the server's answer is handled.
    EXPECT_TRUE(feedGameIds().empty());
    EXPECT_EQ(modelGameIds(), std::vector<std::string>{"g2"});
    // The no-games row waits for the next rebuild.
    EXPECT_EQ(feed()->itemIndexByType(zv::FeedType::NoGames), -1);
    ASSERT_TRUE(answered("GameWithFriend.declineGame", 1));
    // The call carries the id of the declined game, although its row was gone before the reply.
    EXPECT_EQ(argsOf("GameWithFriend.declineGame", "idGame"), std::vector<std::string>{"g1"});
}

// Dismissals and nudges change the feed and the models at once, whatever
// the server answers later.
TEST_F(HomeScreenScenarioHandlersTest, DismissNudgeAndTipDismissalActAtOnceAndTellTheServer) {
    // The id sent under key depends on the service: GameWithFriend takes the game's own, such as
    // g7, and Friends takes the friend's, such as p103 for game g9. feedAfter is expected of the
    // feed and of the models alike, and only the nudge keeps its game.
    struct Case {
        const char* what;
        zv::GameModel shown;
        const char* target;
        const char* key;
        const char* sent;
        std::vector<std::string> feedAfter;
    } cases[] = {
        {"dismiss a timed-out game", game("g7", "playtimeout"), "GameWithFriend.dismiss", "idGame", "g7", {}},
        {"dismiss an invitation", game("g9", "friendAwaitingResponse", "p103"), "Friends.dismissInvitation", "id",
         "p103", {}},
        {"remove an invitation", game("g10", "friendDidNoAcceptInvitation", "p104"), "Friends.removeInvitation", "id",
         "p104", {}},
        {"nudge", game("g4", "wait_a_while"), "GameWithFriend.nudge", "idGame", "g4", {"g4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server.reset());
        // pressGame() fills only the feed, so the models are given the game here.
        models->games.getGames() = {c.shown};
        pressGame(c.shown);
        // Before any answer is handled.
        EXPECT_EQ(feedGameIds(), c.feedAfter);
        EXPECT_EQ(modelGameIds(), c.feedAfter);
        ASSERT_TRUE(answered(c.target, 1));
        EXPECT_EQ(argsOf(c.target, c.key), std::vector<std::string>{c.sent});
    }
    // The nudged game, last, shows the waiting state at once.
    ASSERT_EQ(feed()->getGames().size(), 1u);
    // The game was made with the stage wait_a_while, so the Wait state comes from the nudge and
    // not from the record.
    EXPECT_EQ(feed()->getGames().front().getState(), zv::GameModel::Wait);
    EXPECT_EQ(models->games.getGames().front().getState(), zv::GameModel::Wait);

    ASSERT_TRUE(server.reset());
    // The models and the feed get separate tips with the same id, and the dismissal has to take
    // out both.
    models->tips.getTips() = {tip("1", "info")};
    pressTip(tip("1", "info"));
    EXPECT_TRUE(feed()->getTips().empty());
    EXPECT_TRUE(models->tips.getTips().empty());
    ASSERT_TRUE(answered("Tips.dismissTip", 1));
    EXPECT_EQ(argsOf("Tips.dismissTip", "id"), std::vector<std::string>{"1"});
}

TEST_F(HomeScreenScenarioHandlersTest, TipButtonsOpenTheStorePageAndTheCategoryScreen) {
    // Made before the first tap, because the URL that the tip opens is read back from it.
    home_test::RecordingApplication app;
    pressTip(tip("2", "update.app"));
    EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{"market://details?id=com.zevolant"});
    for (const char* type : {"category.cater", "category.unlocked"}) {
        SCOPED_TRACE(type);
        recorder->events.clear();
        // Cleared for each type, or the "tips" left by the first would satisfy the check for the
        // second.
        standing().categoryScreenScenario.openedFrom.clear();
        pressTip(tip("3", type));
        EXPECT_EQ(standing().categoryScreenScenario.openedFrom, "tips");
        EXPECT_EQ(transitions(), std::vector<std::string>{"CategoryScreenState"});
    }
}

// Accept and decline: a code 1 removes the row (accept also reloads the
// friends); a refusal keeps it, says so and reloads the friends the model
// dropped.
TEST_F(HomeScreenScenarioHandlersTest, InvitationAnswersRemoveTheRowOnlyWhenTheServerTakesThem) {
    // Any code but 1 counts as a refusal, which the rows try with 0 and 2. friendLoads is the
    // number of friend list calls that the answer brings: one after an accept or a refusal, none
    // after a decline that was taken.
    struct Case {
        const char* what;
        bool accept;
        int code;
        bool rowStays;
        size_t friendLoads;
    } cases[] = {
        {"accepted", true, 1, false, 1},
        {"accept refused", true, 0, true, 1},
        {"declined", false, 1, false, 0},
        {"decline refused", false, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server.reset());
        const char* target = c.accept ? "Friends.acceptInvitation" : "Friends.declineInvitation";
        ASSERT_TRUE(server.replyResult(target, "{\"code\":" + std::to_string(c.code) + "}"));
        const size_t shown = alerts.size();
        models->games.getGames() = {game("g5", "friendAccept", "p105")};
        // Accept is the row's button and decline its link, hence the negated flag.
        pressGame(game("g5", "friendAccept", "p105"), !c.accept);
        EXPECT_TRUE(busyShowing());
        ASSERT_TRUE(answered(target, 1));
        frames(3);
        // There is nothing to wait for when no load is expected, and the count below then checks
        // that none came.
        if (c.friendLoads) {
            ASSERT_TRUE(answered("Friends.getFriendList", c.friendLoads));
        }
        // Leaves time for the overlay to go and for an unexpected friend list call to arrive
        // before both are checked.
        advance(1);
        EXPECT_EQ(argsOf(target, "id"), std::vector<std::string>{"p105"});
        EXPECT_FALSE(busyShowing());
        // Feed and models must agree here too, both with the game or both without it.
        EXPECT_EQ(feedGameIds(), c.rowStays ? std::vector<std::string>{"g5"} : std::vector<std::string>{});
        EXPECT_EQ(modelGameIds(), c.rowStays ? std::vector<std::string>{"g5"} : std::vector<std::string>{});
        EXPECT_EQ(server.count("Friends.getFriendList"), c.friendLoads);
        if (c.rowStays) {
            ASSERT_EQ(alerts.size(), shown + 1);
            EXPECT_EQ(alerts.back(), "|Sorry, please try again later.|Ok||");
            answerAlert(-1);
        } else {
            EXPECT_EQ(alerts.size(), shown);
        }
    }
}

TEST_F(HomeScreenScenarioHandlersTest, StartingANewGameWithAFriendPutsTheFriendFirstAndSendsItsRecord) {
    // The game's friend stands second at first, so finding p106 in front shows it was moved, and a
    // size of 2 shows it was not added again.
    models->setFriendsModelDataJSON(R"([{"id":"p1","userName":"A"},{"id":"p106","userName":"Dora"}])");
    pressGame(game("g6", "friendAcceptedInvitation", "p106", "Dora"));
    // named() gives the events without the change of screen that the same tap asks for.
    EXPECT_EQ(named(), (Events{"game.with.friend.setup", "game.with.friend.startnew"}));
    ASSERT_EQ(models->friends.getFriends().size(), 2u);
    EXPECT_EQ(models->friends.getFriends().front().getId(), "p106");
}

// A refresh answered at once keeps the indicator for a second; on another
// screen the feed is left alone.
TEST_F(HomeScreenScenarioHandlersTest, ARefreshShowsTheServersFeedNoSoonerThanASecondAfterTheGames) {
    zv::TableScrollView* list = feed()->getTableScrollView();
    // Empties the feed, so that whatever it shows later comes from the refresh.
    home().setGamesAndTips({}, {});
    list->startRefreshing();
    ASSERT_TRUE(answered("GameWithFriend.getCurrentGames", 1));
    ASSERT_TRUE(answered("Tips.getTips", 1));
    // Both calls are answered by now, yet the indicator stays and the feed is still empty, because
    // the result is held back.
    EXPECT_TRUE(list->isRefreshing());
    EXPECT_TRUE(feedGameIds().empty());
    // Where a pull leaves the list: the refreshing row uncovered.
    list->getTableView()->setContentOffset(list->getTableView()->minContainerOffset());
    step();
    screenshot("home-feed-refreshing");
    // The two waits lie on either side of the second: after 0.5 the indicator is still there,
    // after 1.1 it is gone and the feed is filled.
    advance(0.5);
    EXPECT_TRUE(list->isRefreshing());
    advance(0.6);
    EXPECT_FALSE(list->isRefreshing());
    EXPECT_EQ(feedGameIds(), modelGameIds());
    EXPECT_FALSE(feedGameIds().empty()) << "the server's games";
    EXPECT_FALSE(feed()->getTips().empty());

    ASSERT_TRUE(server.reset());
    home().setGamesAndTips({}, {});
    list->startRefreshing();
    // The screen changes after the refresh has begun, so the answers find the player elsewhere.
    // Even 1.5 seconds, longer than the wait above, then bring neither games nor an end of the
    // indicator.
    screens.current = "StatScreenState";
    ASSERT_TRUE(answered("Tips.getTips", 1));
    advance(1.5);
    EXPECT_TRUE(feedGameIds().empty());
    EXPECT_TRUE(list->isRefreshing());
    screens.current = "HomeScreenState";
    // Nothing else stopped this refresh, so it is ended by hand before the last part starts
    // another.
    list->stopRefreshing();

    ASSERT_TRUE(server.reset());
    // Only the tips fail while the games load as usual, and that alone must end the refresh.
    ASSERT_TRUE(server.replyStatus("Tips.getTips", 500));
    list->startRefreshing();
    ASSERT_TRUE(answered("Tips.getTips", 1));
    advance(1.5);
    EXPECT_FALSE(list->isRefreshing()) << "a failed load stops the indicator";
}

}  // namespace
