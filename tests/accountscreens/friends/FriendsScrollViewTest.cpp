/*
 * Checks a scrollable friend list inside a live engine scene: which row kind a status yields, how
 * labels and row heights follow the record, and where taps on rows end up. The fixture puts one
 * list on the scene and wires its four listeners to a shared list of strings, so a tap reads back
 * as text such as "start:f". Tests that look at rows through the list set the friends, step the
 * engine and then ask for the items. Tests of label text and row size create single rows outside
 * the list and fill them through setFriendModel.
 */
#include "FriendsFixture.h"

#include "accountscreens/friends/FriendsScrollView.h"
#include "accountscreens/friends/FriendsScrollViewItem.h"
#include "accountscreens/friends/FriendsScrollViewItemAccept.h"
#include "accountscreens/friends/FriendsScrollViewItemWithdraw.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/text/Link.h"

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using friends_test::record;
using zv::FriendModel;

// Counts matching lines, not matches: a line that holds the text twice still adds one.
size_t countLines(const testing_support::LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : log.lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// A list of 0.94 of the width and most of the height, centred on the scene.
class FriendsScrollViewTest : public friends_test::FriendsEngineFixture {
protected:
    // A fatal gtest assertion cannot be used in a constructor, so a failed create() just returns
    // here and leaves list null. SetUp then turns that into a test failure before a test body can
    // use the pointer.
    FriendsScrollViewTest() {
        list = zv::FriendsScrollView::create();
        if (!list) return;
        list->setSize(engine::Size(0.94f * 1080, 1200));
        list->setPosition(540, 900);
        scene()->addChild(list);
        // One lambda shape serves all four listeners. It captures its own copy of the action name,
        // since the loop's string is gone by the time a tap arrives, and it writes "action:id", or
        // "action:null" when no record is passed.
        for (const char* name : {"start", "withdraw", "accept", "decline"}) {
            const std::string action = name;
            // The argument comes as void*, so the cast is unchecked: whoever calls these listeners
            // has to pass a FriendModel pointer or null.
            zv::Callback call = [this, action](void* argument) {
                calls.push_back(action + ":" + (argument ? static_cast<FriendModel*>(argument)->getId() : "null"));
            };
            if (action == "start") list->setStartNewGameListener(call);
            if (action == "withdraw") list->setWithdrawListener(call);
            if (action == "accept") list->setAcceptListener(call);
            if (action == "decline") list->setDeclineListener(call);
        }
    }
    void SetUp() override { ASSERT_NE(list, nullptr); }

    // Gives the node's middle in world coordinates, the space in which tap() and the touch calls
    // are used here. Half the content size is a point in the node's own space, so the conversion
    // takes in its scale and its parents' positions.
    engine::Vec2 centreOf(engine::Node* node) const {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    // A plain pointer: the fixture keeps no reference of its own and uses the list as a child of
    // the scene.
    zv::FriendsScrollView* list = nullptr;
    std::vector<std::string> calls;
};

// An empty status and an unknown one both give type 5, the start-a-game row. What tells them apart
// is the log: the unknown status leaves a line, the empty one none.
TEST_F(FriendsScrollViewTest, TheStatusChoosesTheRowKindAndAnUnknownOneIsLoggedOnce) {
    struct Case {
        const char* status;
        int type;
    } cases[] = {{"", 5}, {"friendAwaitingResponse", 6}, {"friendAccept", 4}, {"friendDidNoAcceptInvitation", 5}};
    std::vector<FriendModel> friends;
    for (const Case& c : cases) friends.push_back(record(std::string("f") + c.status, "Cleo", c.status, "Hello"));
    list->setFriends(friends);
    step();
    ASSERT_EQ(list->getFriends().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].status);
        zv::TableScrollViewItem* row = list->getItem(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getType(), cases[i].type);
    }
    EXPECT_NE(dynamic_cast<zv::FriendsScrollViewItem*>(list->getItem(3)), nullptr);
    EXPECT_EQ(countLines(log(), "uncknow status on friend: friendDidNoAcceptInvitation"), 1u);
    // The same search without the status name must also give one. That rules out a logged line for
    // the other three statuses, which the count above would miss.
    EXPECT_EQ(countLines(log(), "uncknow status on friend"), 1u);
    screenshot("friends-list-every-row-kind");
}

TEST_F(FriendsScrollViewTest, AnEmptyListShowsOnlyFillerRows) {
    list->setFriends({});
    step();
    EXPECT_TRUE(list->getFriends().empty());
    // With no friends, index 0 is already past the end, and createItem answers null instead of
    // building a row.
    EXPECT_EQ(list->createItem(0), nullptr);
    screenshot("friends-list-empty");
}

// The nickname goes on the middle line alone, or on the upper line with the
// Facebook name (else the e-mail) in brackets below it.
TEST_F(FriendsScrollViewTest, FriendLabelsShowTheNicknameAndItsAddition) {
    // A label that is not in use holds a single space, not an empty string. With both a Facebook
    // name and an e-mail, the Facebook name wins; with neither, the nickname moves to the middle
    // line.
    struct Case {
        const char* fbName;
        const char* email;
        const char* middle;
        const char* upper;
        const char* addition;
    } cases[] = {{"Cleo Fb", "cleo@x.org", " ", "Cleo", "(Cleo Fb)"},
                 {"", "cleo@x.org", " ", "Cleo", "(cleo@x.org)"},
                 {"", "", "Cleo", " ", " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fbName) + "/" + c.email);
        engine::RefPtr<zv::FriendsScrollViewItem> row(zv::FriendsScrollViewItem::create());
        ASSERT_TRUE(row);
        row->setFriendModel(record("f1", "Cleo", "", "", c.fbName, c.email));
        EXPECT_EQ(row->getNicknameLabel()->getString(), c.middle);
        EXPECT_EQ(row->getNicknameUpperLabel()->getString(), c.upper);
        EXPECT_EQ(row->getAdditionLabel()->getString(), c.addition);
    }
}

TEST_F(FriendsScrollViewTest, ANicknameWiderThanTheLabelIsCut) {
    engine::RefPtr<zv::FriendsScrollViewItem> row(zv::FriendsScrollViewItem::create());
    ASSERT_TRUE(row);
    const std::string longName(200, 'W');
    row->setFriendModel(record("f1", longName));
    const std::string shown = row->getNicknameLabel()->getString();
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_LE(row->getNicknameLabel()->getContentSize().width, row->getLabelWidth() + 0.5f);
    // Without this check a label width of zero would let an empty label pass the two checks above.
    EXPECT_GT(row->getLabelWidth(), 0.0f);
}

// A withdraw row grows only when its text and two margins pass the row;
// then text and avatar sit at the middle and the button is centred.
TEST_F(FriendsScrollViewTest, AWithdrawRowGrowsOnlyWhenItsTextAndMarginsPassTheRow) {
    // The long case is 600 + 1 + 600 = 1201 characters, with one space where the text can break;
    // the short one is the 7 characters of "Waiting".
    const std::string longText(600, 'a');
    for (const std::string& text : {std::string("Waiting"), longText + " " + longText}) {
        SCOPED_TRACE(text.size());
        engine::RefPtr<zv::FriendsScrollViewItemWithdraw> row(zv::FriendsScrollViewItemWithdraw::create());
        ASSERT_TRUE(row);
        // Read before setFriendModel, because filling the row may change its height and the
        // original is what growth is measured against.
        const float start = row->getContentSize().height;
        row->setFriendModel(record("f1", "Cleo", "friendAwaitingResponse", text));
        // The height the row must have to hold the text with a margin above and below. A text of
        // 150 with margins of 20 needs 190: a row of 200 stays as it is, a row of 180 becomes 190.
        const float needed = row->getText()->getContentSize().height + 2 * row->getMargin();
        const float height = row->getContentSize().height;
        if (needed <= start) {
            EXPECT_EQ(height, start);
        } else {
            EXPECT_NEAR(height, needed, 0.5f);
            EXPECT_NEAR(row->getText()->getPositionY(), height / 2, 0.5f);
            EXPECT_NEAR(row->getAvatarFrame()->getPositionY(), height / 2, 0.5f);
            zv::CommonButton* button = row->getButton();
            // The expected y is the button's lower edge when the button is centred, using its
            // scaled height. In a row of 200 with a button 80 high at scale 0.5, that is 100 - 20
            // = 80.
            EXPECT_NEAR(button->getPositionY(),
                        height / 2 - 0.5f * button->getScaleY() * button->getContentSize().height, 0.5f);
        }
        // The branch above follows whatever the row measured, so on its own it would pass if
        // neither text made the row grow. This pins the branch to the text: the long one must grow
        // the row, the short one must not.
        if (text.size() > 100) EXPECT_GT(height, start);
        else EXPECT_EQ(height, start);
    }
}

// An Accept row grows by one unscaled line height per line past the first.
TEST_F(FriendsScrollViewTest, AnAcceptRowGrowsByWholeLineHeights) {
    const char* const texts[] = {"Cleo invites you", "Cleo invites you\nto play", "Cleo\ninvites\nyou"};
    for (int lines = 1; lines <= 3; ++lines) {
        SCOPED_TRACE(lines);
        // An unfilled row of the same kind serves as the baseline, so the test needs no fixed
        // numbers for the starting height and positions.
        engine::RefPtr<zv::FriendsScrollViewItemAccept> fresh(zv::FriendsScrollViewItemAccept::create());
        engine::RefPtr<zv::FriendsScrollViewItemAccept> row(zv::FriendsScrollViewItemAccept::create());
        ASSERT_TRUE(fresh && row);
        row->setFriendModel(record("f1", "Cleo", "friendAccept", texts[lines - 1]));
        // Makes sure the line count comes from the newlines alone. A text that also wrapped would
        // have more lines, and the expected growth below would be wrong.
        ASSERT_EQ(row->getText()->getStringNumLines(), lines);
        // One line adds nothing, three lines add two line heights: at a line height of 30 that is
        // 60.
        const float extra = row->getText()->getLineHeight() * static_cast<float>(lines - 1);
        const float height = row->getContentSize().height;
        EXPECT_NEAR(height, fresh->getContentSize().height + extra, 0.5f);
        // Text and avatar move up by the full growth, keeping their distance to the top edge; in a
        // grown withdraw row they are put at the middle instead.
        EXPECT_NEAR(row->getText()->getPositionY(), fresh->getText()->getPositionY() + extra, 0.5f);
        EXPECT_NEAR(row->getAvatarFrame()->getPositionY(), fresh->getAvatarFrame()->getPositionY() + extra, 0.5f);
        zv::CommonButton* button = row->getButton();
        EXPECT_NEAR(button->getPositionY(), height / 2 - 0.5f * button->getScaleY() * button->getContentSize().height,
                    0.5f);
    }
}

// The nickname "whoever" matches neither record, so the match must be by id. From a, x, x, b the
// first x goes, which leaves "Second" at index 1.
TEST_F(FriendsScrollViewTest, RemovingTheFirstOfTwoRecordsWithOneIdRemovesOnlyThatOne) {
    list->setFriends({record("a", "Ann"), record("x", "First"), record("x", "Second"), record("b", "Bob")});
    step();
    list->removeFriend(record("x", "whoever"));
    ASSERT_EQ(list->getFriends().size(), 3u);
    EXPECT_EQ(list->getFriends()[1].getNickname(), "Second");
    step();
    // The row must follow the data: after a step, the item at index 1 has to show the record that
    // moved up, not the removed one.
    auto* row = dynamic_cast<zv::FriendsScrollViewItem*>(list->getItem(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getFriendModel()->getNickname(), "Second");
    // A record not in the list changes nothing.
    list->removeFriend(record("nobody", "Nobody"));
    EXPECT_EQ(list->getFriends().size(), 3u);
}

// Each row's buttons pass the row's record; while the list refreshes or
// reloads they reach nothing.
TEST_F(FriendsScrollViewTest, RowTapsPassTheRecordUnlessTheListIsBusy) {
    list->setFriends({record("f", "Fred"), record("w", "Wendy", "friendAwaitingResponse", "Waiting"),
                      record("a", "Ann", "friendAccept", "Ann invites you")});
    step();
    auto* start = dynamic_cast<zv::FriendsScrollViewItem*>(list->getItem(0));
    auto* withdraw = dynamic_cast<zv::FriendsScrollViewItemWithdraw*>(list->getItem(1));
    auto* accept = dynamic_cast<zv::FriendsScrollViewItemAccept*>(list->getItem(2));
    ASSERT_TRUE(start && withdraw && accept);
    // Taken once, before any tap, in the order start, withdraw, accept, decline; the decline
    // control is the link of the accept row. The same points are used again while the list is
    // busy.
    const std::vector<engine::Vec2> points = {centreOf(start->getButton()), centreOf(withdraw->getButton()),
                                              centreOf(accept->getButton()), centreOf(accept->getLink())};
    for (const engine::Vec2& p : points) tap(p);
    const std::vector<std::string> once = {"start:f", "withdraw:w", "accept:a", "decline:a"};
    EXPECT_EQ(calls, once);

    // The listener does nothing, so the refresh stays open until the test calls stopRefreshing
    // itself.
    list->setRefreshListener([](void*) {});
    list->getTableScrollView()->startRefreshing();
    step();
    ASSERT_TRUE(list->getTableScrollView()->isItemsAnimating());
    for (const engine::Vec2& p : points) tap(p);
    // Still the same four entries: the second round of taps added none.
    EXPECT_EQ(calls, once);
    list->stopRefreshing();
    step();
    tap(points[0]);
    // The last entry before this tap was "decline:a", so finding "start:f" at the end shows that
    // taps get through again.
    EXPECT_EQ(calls.back(), "start:f");
}

TEST_F(FriendsScrollViewTest, ADragThatScrollsPressesNoRowButton) {
    std::vector<FriendModel> friends;
    // Twelve friends are meant to give the list enough rows to scroll.
    for (int i = 0; i < 12; ++i) friends.push_back(record("f" + std::to_string(i), "Friend " + std::to_string(i)));
    list->setFriends(friends);
    step();
    auto* row = dynamic_cast<zv::FriendsScrollViewItem*>(list->getItem(0));
    ASSERT_NE(row, nullptr);
    const engine::Vec2 from = centreOf(row->getButton());
    touchBegan(from);
    step();
    // Moves in ten steps of 30, 300 in all, with a frame after each, so the list sees a drag and
    // not one jump. The touch starts on a row button, which must give up its press once the list
    // scrolls.
    for (int k = 1; k <= 10; ++k) {
        touchMoved(from + engine::Vec2(0, 30.0f * static_cast<float>(k)));
        step();
    }
    touchEnded(from + engine::Vec2(0, 300));
    step();
    EXPECT_TRUE(calls.empty());
    screenshot("friends-list-scrolled");
}

}  // namespace
