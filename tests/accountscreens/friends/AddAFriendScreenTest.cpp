/*
 * Types an address or a nickname into the add-a-friend screen, taps the button and follows the
 * result. Text that is neither stops at a local alert; the rest goes out as Friends.addFriend
 * under the busy overlay. A refusal code hides the overlay and shows its own alert, while an added
 * friend leads back to the play-a-friend list. The fixture swaps the widgets of that list for this
 * screen's, and the last test swaps them back to follow the new friend into its row.
 */
#include "FriendsAppFixture.h"

#include "accountscreens/AddAFriendScreenCtrl.h"
#include "accountscreens/AddAFriendScreenScenario.h"
#include "accountscreens/AddAFriendScreenView.h"
#include "ui/CommonButton.h"
#include "ui/input/ZVEditBox.h"
#include "ui/scroll/TableScrollViewItem.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Input = zv::AddAFriendScreenCtrl::Input;
using Ids = std::vector<std::string>;

TEST(AddAFriendInputTest, TheTextIsSortedIntoEmailNicknameOrInvalid) {
    struct Case {
        const char* text;
        Input kind;
    } cases[] = {{"a@b.c", Input::Email},   {"a b@c.d", Input::Email},   {"abc.", Input::Nickname},
                 {"a@.c", Input::Nickname}, {"ab cd", Input::Invalid},   {"", Input::Invalid},
                 {"a@b.", Input::Nickname}, {"tab\there", Input::Nickname}};
    for (const Case& c : cases) EXPECT_EQ(zv::AddAFriendScreenCtrl::classify(c.text), c.kind) << c.text;
}

class AddAFriendScreenTest : public friends_test::FriendsAppFixture {
protected:
    void SetUp() override {
        FriendsAppFixture::SetUp();
        screens.current = "AddAFriendScreenState";
        // Only this screen on the scene.
        for (engine::Node* node : view().getScreenWidgets().getNodes()) node->removeFromParent();
        // The nodes are made here, so this comes before the loop that adds them and before the
        // controller is bound to the view.
        addView().initWidgets();
        for (engine::Node* node : addView().getScreenWidgets().getNodes()) scene()->addChild(node);
        addCtrl().init(&addView());
        step();
    }
    void TearDown() override {
        // Puts back the list widgets that SetUp took out, before the base class tears down. The
        // last test has already returned them, and a node can't be added to a second parent, hence
        // the check.
        for (engine::Node* node : view().getScreenWidgets().getNodes())
            if (!node->getParent()) scene()->addChild(node);
        for (engine::Node* node : addView().getScreenWidgets().getNodes()) node->removeFromParent();
        addView().getScreenWidgets().clear();
        FriendsAppFixture::TearDown();
    }
    zv::AddAFriendScreenView& addView() { return root->getViews().addAFriendScreenView; }
    // A step of a screen change, as the transition control reports it.
    void transition(const char* step, const std::string& from, const std::string& to) {
        zv::ApiObject data;
        data["from"] = from;
        data["to"] = to;
        recorder->sendEvent(step, data);
        // The event is followed by a pump, so a caller can look at its effects straight away.
        pump();
    }
    zv::AddAFriendScreenCtrl& addCtrl() { return ctrls().addAFriendScreenCtrl; }

    // Types the text into the box as a player does, then taps the button.
    void submit(const std::string& text) {
        zv::ZVEditBox* box = addView().getEmailOrNicknameBox();
        // A refusal keeps the typed text in the box. Without clearing it, the second round with
        // "Nobody" would send "NobodyNobody".
        box->setText("");
        ASSERT_TRUE(focus(box));
        // An empty text needs no typing: the cleared box is already the case to submit.
        if (!text.empty()) {
            ASSERT_TRUE(type(text));
        }
        tap(friends_test::centreOf(addView().getAddButton()));
        step();
    }
};

TEST_F(AddAFriendScreenTest, TheScreenStartsEmptyAndRefusesInvalidTextLocally) {
    EXPECT_EQ(addCtrl().getEmailOrNickname(), "");
    EXPECT_EQ(addView().getScreenWidgets().getNodes().size(), 2u);
    screenshot("add-a-friend-screen");
    for (const char* text : {"ab cd", ""}) {
        SCOPED_TRACE(text);
        // Alerts pile up over the rounds, so the number before the tap is kept and exactly one
        // more is expected.
        const size_t shown = alerts.size();
        submit(text);
        frames(2);
        ASSERT_EQ(alerts.size(), shown + 1);
        EXPECT_EQ(alerts.back(),
                  "Something Went Wrong|Please try again. The email address or nickname needs to be legitimate.|Ok||");
        EXPECT_FALSE(busyShowing());
        answerAlert(-1);
    }
    // Read after both texts: neither of the two refusals reached the server.
    EXPECT_EQ(server.count("Friends.addFriend"), 0u);
    // Switching the controller off must reach both the button and the box, or one of them would
    // still take input.
    addCtrl().setEnabled(false);
    EXPECT_FALSE(addView().getAddButton()->isEnabled());
    EXPECT_FALSE(addView().getEmailOrNicknameBox()->isEnabled());
}

// Every refusal code on each path: its own alert, the overlay hidden, the
// typed text kept.
TEST_F(AddAFriendScreenTest, EachRefusalCodeShowsItsText) {
    // The same code can read differently on the two paths, and the text goes out under a different
    // argument, "email" or "userName".
    const struct {
        const char* typed;
        const char* key;
        bool byEmail;
    } paths[] = {{"nobody@example.org", "email", true}, {"Nobody", "userName", false}};
    for (const auto& path : paths) {
        for (int code : {0, 2, 3, 11, 4}) {
            SCOPED_TRACE(std::string(path.typed) + " " + std::to_string(code));
            // Starts the count of calls again, so each round waits for answer number 1 and reads
            // its own arguments.
            ASSERT_TRUE(server.reset());
            ASSERT_TRUE(server.replyResult("Friends.addFriend", "{\"code\":" + std::to_string(code) + "}"));
            const size_t shown = alerts.size();
            submit(path.typed);
            EXPECT_TRUE(busyShowing());
            ASSERT_TRUE(answered("Friends.addFriend", 1));
            frames(3);
            advance(1);
            EXPECT_EQ(argsOf("Friends.addFriend", path.key), Ids{path.typed});
            EXPECT_FALSE(busyShowing());
            ASSERT_EQ(alerts.size(), shown + 1);
            // The expected text comes from the function the screen itself uses, so the loop proves
            // that the right code, path and typed text reach it. The exact wording is pinned by
            // the two checks after the loops.
            const std::string text = zv::AddAFriendScreenScenario::refusalText(code, path.byEmail, path.typed);
            EXPECT_NE(alerts.back().find(text), std::string::npos) << alerts.back();
            if (code == 11) {
                // Searching backwards from position 0 can match only at the start: the text of
                // code 11 opens with what was typed.
                EXPECT_EQ(text.rfind(path.typed, 0), 0u);
            }
            EXPECT_EQ(addCtrl().getEmailOrNickname(), path.typed);
            EXPECT_TRUE(transitions().empty());
            answerAlert(-1);
        }
    }
    // Code 12 isn't among those sent above; it shows the general refusal.
    EXPECT_EQ(zv::AddAFriendScreenScenario::refusalText(12, true, "x"), "Sorry, you can't invite this user.");
    EXPECT_EQ(zv::AddAFriendScreenScenario::refusalText(11, false, "Nobody"), "Nobody is not a current Zevolant user.");
}

TEST_F(AddAFriendScreenTest, AnAddedFriendLeadsBackToPlayAFriend) {
    ASSERT_TRUE(server.patchSession(sid, R"({"profile":{"authLevel":2}})"));
    submit("Femi");
    EXPECT_TRUE(busyShowing());
    ASSERT_TRUE(answered("Friends.addFriend", 1));
    // The move comes some time after the answer, so the condition itself pumps the app on while it
    // waits, for 20 seconds at most.
    ASSERT_TRUE(waitFor([&] {
        pump();
        return !transitions().empty();
    }, std::chrono::seconds(20)));
    EXPECT_EQ(transitions(), Ids{"PlayAFriendScreenState"});
    // The friend is in the model by the time the move is asked for, so the list can show it on
    // arrival.
    EXPECT_TRUE(models->friends.hasFriend("p106"));
    EXPECT_TRUE(alerts.empty());
    // The overlay stays over the screen change.
    EXPECT_TRUE(busyShowing());

    // The change: play-a-friend's widgets replace these, and its arrival
    // shows the reloaded list.
    for (engine::Node* node : addView().getScreenWidgets().getNodes()) node->removeFromParent();
    for (engine::Node* node : view().getScreenWidgets().getNodes()) scene()->addChild(node);
    screens.current = "PlayAFriendScreenState";
    transition("screens.makeTransition.begun", "AddAFriendScreenState", "PlayAFriendScreenState");
    EXPECT_TRUE(busyShowing());
    // The end of another screen change leaves it.
    transition("screens.makeTransition.ended", "HomeScreenState", "PlayAFriendScreenState");
    // The second gives a hiding overlay time to go; still showing after it means nothing told it
    // to hide.
    advance(1);
    EXPECT_TRUE(busyShowing());
    // Only the end of the change that started on this screen takes the overlay down. The event
    // before had the same target but came from the home screen.
    transition("screens.makeTransition.ended", "AddAFriendScreenState", "PlayAFriendScreenState");
    advance(1);
    EXPECT_FALSE(busyShowing());

    // The new friend waits for an answer: its row offers Withdraw.
    const Ids shown = shownIds();
    const auto at = std::find(shown.begin(), shown.end(), "p106");
    ASSERT_NE(at, shown.end());
    step();
    // Rows stand in the order of the shown ids, so the position found there is also the row's
    // index.
    zv::TableScrollViewItem* row = list()->getItem(static_cast<int>(at - shown.begin()));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getType(), 6);
    EXPECT_TRUE(row->isVisible());
    EXPECT_FALSE(screenshot("play-a-friend-after-adding").empty());
}

}  // namespace
