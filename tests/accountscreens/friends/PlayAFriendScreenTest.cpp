/*
 * Runs the play-a-friend screen against a fake game server and checks that rows, model and server
 * agree after refreshes, invitation answers and game starts. Setup gives the server session and
 * the client model the same three friends, then hands the model's list to the controller. The
 * tests press a row control or start a refresh, wait until the server has answered, let time pass,
 * and compare the shown ids with the expected ones. Most of the order matters: time is advanced
 * after the answer, because a refresh stays visible for at least a second.
 */
#include "FriendsAppFixture.h"

#include "accountscreens/PlayAFriendScreenScenario.h"
#include "accountscreens/friends/FriendsScrollViewItem.h"
#include "accountscreens/friends/FriendsScrollViewItemAccept.h"
#include "accountscreens/friends/FriendsScrollViewItemWithdraw.h"
#include "game/games/GameModel.h"
#include "ui/CommonButton.h"
#include "ui/scroll/TableView.h"
#include "ui/text/Link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::string>;

class PlayAFriendScreenTest : public friends_test::FriendsAppFixture {
protected:
    void SetUp() override {
        FriendsAppFixture::SetUp();
        // The session's friends: an accepted friend, an invitation sent and
        // one received.
        ASSERT_TRUE(server.patchSession(
            sid, R"({"friends":[{"id":"p103","status":""},{"id":"p106","status":"friendAwaitingResponse"},)"
                 R"({"id":"p104","status":"friendAccept"}]})"));
        // The model is filled directly, without a request. It has to match the session patched
        // above, since a later reload replaces it with the server's list.
        models->setFriendsModelDataJSON(
            R"([{"id":"p103","userName":"Cleo","status":null,"text":""},)"
            R"({"id":"p106","userName":"Femi","status":"friendAwaitingResponse","text":"Waiting for an answer."},)"
            R"({"id":"p104","userName":"Dario","status":"friendAccept","text":"Wants to be your friend."}])");
        ctrl().setFriends(models->friends.getFriends());
        step();
    }

    // Starts a pull-to-refresh as a drag to the top does.
    void pull() {
        table()->startRefreshing();
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(table()->isRefreshing());
    }
    // Finds the control to press by trying the three row kinds in turn. The link flag matters for
    // an accept row alone, where it picks decline instead of accept; a missing or other row gives
    // null.
    engine::Node* rowControl(int index, bool link = false) {
        zv::TableScrollViewItem* row = list()->getItem(index);
        if (auto* start = dynamic_cast<zv::FriendsScrollViewItem*>(row)) return start->getButton();
        if (auto* withdraw = dynamic_cast<zv::FriendsScrollViewItemWithdraw*>(row)) return withdraw->getButton();
        if (auto* accept = dynamic_cast<zv::FriendsScrollViewItemAccept*>(row))
            return link ? static_cast<engine::Node*>(accept->getLink()) : accept->getButton();
        return nullptr;
    }
    void press(int index, bool link = false) {
        // Lets the engine take up a list change made just before, so that the row and its position
        // are current when the tap point is computed.
        step();
        engine::Node* target = rowControl(index, link);
        ASSERT_NE(target, nullptr) << index;
        tap(friends_test::centreOf(target));
    }
};

TEST_F(PlayAFriendScreenTest, TheScreenShowsEveryRowKindAboveInviteFriends) {
    EXPECT_EQ(shownIds(), (Ids{"p103", "p106", "p104"}));
    EXPECT_EQ(view().getScreenWidgets().getNodes().size(), 2u);
    screenshot("play-a-friend-screen");
    tap(friends_test::centreOf(view().getInviteFriendsButton()));
    frames(2);
    EXPECT_EQ(transitions(), Ids{"AddAFriendScreenState"});
    // Disabling the controller must reach the invite button too, not just the rows.
    ctrl().setEnabled(false);
    EXPECT_FALSE(view().getInviteFriendsButton()->isEnabled());
}

// Logged in with Facebook the refresh asks "refreshFbFriends" first: code 1
// reloads the list, 2 and 0 end without "getFriendList", and a code the
// model does not know ends it too; without Facebook the list is reloaded.
TEST_F(PlayAFriendScreenTest, ARefreshEndsForEveryFacebookAnswer) {
    // A code of -1 means that no Facebook answer is scripted, because that case must not send the
    // request at all. The reloads field is the exact number of "getFriendList" requests expected.
    struct Case {
        const char* what;
        bool facebookLoggedIn;
        int code;
        size_t reloads;
    } cases[] = {{"changed", true, 1, 1}, {"unchanged", true, 2, 0}, {"failed", true, 0, 0},
                 {"unknown code", true, 7, 0}, {"not logged in", false, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the request counts of the previous case; the exact counts below hold for one
        // refresh.
        ASSERT_TRUE(server.reset());
        facebook.setLoggedIn(c.facebookLoggedIn);
        facebook.setAccessToken("fb-secret-token-77");
        if (c.code >= 0) {
            ASSERT_TRUE(server.replyResult("Friends.refreshFbFriends", "{\"code\":" + std::to_string(c.code) + "}"));
        }
        pull();
        if (c.facebookLoggedIn) {
            ASSERT_TRUE(answered("Friends.refreshFbFriends", 1));
            EXPECT_EQ(argsOf("Friends.refreshFbFriends", "accessToken"), Ids{"fb-secret-token-77"});
        }
        // For code 1 the two requests form a chain: the list is asked for once the Facebook answer
        // is in, so this wait has to come second.
        if (c.reloads) { ASSERT_TRUE(answered("Friends.getFriendList", 1)); }
        // Just over the one second for which the refreshing row is held, so a refresh that has
        // ended is also gone from the table.
        advance(1.1);
        EXPECT_FALSE(table()->isRefreshing());
        EXPECT_EQ(server.count("Friends.getFriendList"), c.reloads);
        EXPECT_EQ(server.count("Friends.refreshFbFriends"), c.facebookLoggedIn ? 1u : 0u);
        if (c.reloads) { EXPECT_EQ(shownIds(), modelIds()); }
        if (c.code == 0) { EXPECT_TRUE(log().contains("failed to refresh fb friends")); }
    }
    // The token must travel as a request argument, as checked in the loop, yet show up in neither
    // the client's log nor the server's.
    EXPECT_FALSE(log().contains("fb-secret-token-77"));
    EXPECT_EQ(server.log().find("fb-secret-token-77"), std::string::npos);
}

TEST_F(PlayAFriendScreenTest, TheRefreshingRowShowsForAtLeastASecond) {
    facebook.setLoggedIn(false);
    pull();
    ASSERT_TRUE(answered("Friends.getFriendList", 1));
    // Moves the table to its lowest container offset so that the refreshing row is in view for the
    // screenshot.
    table()->getTableView()->setContentOffset(table()->getTableView()->minContainerOffset());
    step();
    screenshot("play-a-friend-refreshing");
    // The answer is already in, so only the minimum time keeps the row. It is still there after
    // 0.5 s and gone after 0.5 + 0.6 = 1.1 s.
    advance(0.5);
    EXPECT_TRUE(table()->isRefreshing());
    advance(0.6);
    EXPECT_FALSE(table()->isRefreshing());
}

TEST_F(PlayAFriendScreenTest, AReloadEndingOnAnotherScreenLeavesTheRowsButEndsTheRefresh) {
    facebook.setLoggedIn(false);
    ASSERT_TRUE(server.patchSession(sid, R"({"friends":[{"id":"p101","status":""}]})"));
    pull();
    // Set before the answer is handled, so the reload ends while another screen is current. The
    // model still takes the new list with p101 alone, while the rows keep the old three.
    screens.current = "HomeScreenState";
    ASSERT_TRUE(answered("Friends.getFriendList", 1));
    advance(1.1);
    EXPECT_FALSE(table()->isRefreshing());
    EXPECT_EQ(shownIds(), (Ids{"p103", "p106", "p104"}));
    EXPECT_EQ(modelIds(), Ids{"p101"});
}

TEST_F(PlayAFriendScreenTest, ARefreshLostInTransportEndsToo) {
    facebook.setLoggedIn(false);
    ASSERT_TRUE(server.drop("Friends.getFriendList"));
    pull();
    ASSERT_TRUE(answered("Friends.getFriendList", 1));
    advance(1.5);
    EXPECT_FALSE(table()->isRefreshing());
    // A lost request is shown to the user through the overlay, but the refresh must not hang on
    // it, and the old rows stay.
    EXPECT_TRUE(overlayShowing());
    EXPECT_EQ(shownIds(), (Ids{"p103", "p106", "p104"}));
}

// Accept reloads the list and scrolls it to the top; withdraw and decline
// drop the one row, keeping the offset; each removes the feed game of its
// invitation.
TEST_F(PlayAFriendScreenTest, InvitationAnswersChangeTheRowsAndTheFeed) {
    // Withdraw and decline expect one id fewer. Accept expects the same three ids as before, since
    // the friend stays in the list and just changes status.
    struct Case {
        const char* what;
        int row;
        bool link;
        const char* target;
        const char* friendId;
        zv::GameModel::State state;
        Ids shown;
    } cases[] = {
        {"withdraw", 1, false, "Friends.withdrawInvitation", "p106", zv::GameModel::FriendAwaitingResponse,
         {"p103", "p104"}},
        {"decline", 2, true, "Friends.declineInvitation", "p104", zv::GameModel::FriendAccept, {"p103", "p106"}},
        {"accept", 2, false, "Friends.acceptInvitation", "p104", zv::GameModel::FriendAccept, {"p103", "p106", "p104"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes the session, the model and the rows, so all three are put back before
        // the next one starts.
        ASSERT_TRUE(server.reset());
        ASSERT_TRUE(server.patchSession(
            sid, R"({"friends":[{"id":"p103","status":""},{"id":"p106","status":"friendAwaitingResponse"},)"
                 R"({"id":"p104","status":"friendAccept"}]})"));
        models->setFriendsModelDataJSON(
            R"([{"id":"p103","userName":"Cleo","status":null},)"
            R"({"id":"p106","userName":"Femi","status":"friendAwaitingResponse","text":"Waiting"},)"
            R"({"id":"p104","userName":"Dario","status":"friendAccept","text":"Wants to be your friend."}])");
        ctrl().setFriends(models->friends.getFriends());
        // Puts one feed game in place that belongs to this invitation: its stage matches the row's
        // status and its friend id the row's friend. The answer must remove it, and the empty
        // games list is checked below.
        zv::GameModel invitation(api);
        zv::ApiObject game;
        game["id"] = "g1";
        game["stage"] = c.state == zv::GameModel::FriendAccept ? "friendAccept" : "friendAwaitingResponse";
        game["friend"]["id"] = c.friendId;
        invitation.setGameData(game);
        models->games.getGames() = {invitation};
        step();
        press(c.row, c.link);
        // The overlay has to be up as soon as the press is made, before the server has answered.
        EXPECT_TRUE(busyShowing());
        ASSERT_TRUE(answered(c.target, 1));
        if (std::string(c.what) == "accept") { ASSERT_TRUE(answered("Friends.getFriendList", 1)); }
        // For accept the expected ids equal the starting ones, so this wait can end at once. That
        // is why the reload is awaited separately above and the row type is checked at the end.
        ASSERT_TRUE(waitFor([&] {
            pump();
            return shownIds() == c.shown;
        }));
        advance(1);
        EXPECT_EQ(argsOf(c.target, "id"), Ids{c.friendId});
        EXPECT_FALSE(busyShowing());
        EXPECT_TRUE(models->games.getGames().empty());
        EXPECT_EQ(shownIds(), c.shown);
        EXPECT_TRUE(alerts.empty());
        // An accepted friend gets the start-a-game row.
        if (std::string(c.what) == "accept") {
            step();
            ASSERT_NE(list()->getItem(2), nullptr);
            // The row was type 4 before the answer; type 5 shows that the reloaded status was used
            // to build a new row.
            EXPECT_EQ(list()->getItem(2)->getType(), 5);
        }
    }
}

// A refusal hides the overlay, says so, logs no analytics and loads the
// list again.
TEST_F(PlayAFriendScreenTest, ARefusedAnswerIsToldAndTheListReloaded) {
    ASSERT_TRUE(server.replyResult("Friends.withdrawInvitation", "{\"code\":0}"));
    // Row 1 is p106, the invitation that was sent, so this presses withdraw.
    press(1);
    ASSERT_TRUE(answered("Friends.withdrawInvitation", 1));
    ASSERT_TRUE(answered("Friends.getFriendList", 1));
    ASSERT_TRUE(waitFor([&] {
        pump();
        return shownIds() == modelIds();
    }));
    advance(1);
    EXPECT_FALSE(busyShowing());
    // Exactly one message, although the refusal is followed by a second request.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "|Sorry, please try again later.|Ok||");
    // The rows are the server's list (the scripted refusal came after its
    // own handling), not the model's guess.
    EXPECT_EQ(shownIds(), (Ids{"p103", "p104"}));
    answerAlert(-1);
}

TEST_F(PlayAFriendScreenTest, StartingAGamePutsTheFriendFirstThenPublishesSetupAndStartNew) {
    // Two friends, with the one to play second. Pressing row 1 must move p103 in front of p101 in
    // the model, and the setup event must come before the start event.
    models->setFriendsModelDataJSON(R"([{"id":"p101","userName":"Ada","status":null},)"
                                    R"({"id":"p103","userName":"Cleo","status":null}])");
    ctrl().setFriends(models->friends.getFriends());
    press(1);
    EXPECT_EQ(named(), (Ids{"game.with.friend.setup", "game.with.friend.startnew"}));
    EXPECT_EQ(modelIds(), (Ids{"p103", "p101"}));
}

}  // namespace
