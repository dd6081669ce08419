#include "app/AppScenario.h"

#include "account/activity/ActivityLogs.h"
#include "account/avatars/AvatarModel.h"
#include "account/feed/FeedLoggerCtrl.h"
#include "account/session/Session.h"
#include "account/tips/Tip.h"
#include "api/Api.h"
#include "api/HttpClient.h"
#include "screens/overlays/NetworkFailedScreenCtrl.h"
#include "app/NetworkScenario.h"
#include "account/socket/SocketManger.h"
#include "app/SocketMangerScenario.h"
#include "game/models/ModelsCtrl.h"
#include "app/Scenarios.h"
#include "core/app/ZVAppCtrl.h"
#include "core/config/Config.h"
#include "core/config/DataStore.h"
#include "core/events/EventBus.h"
#include "app/launch/AppDelegate.h"
#include "core/log/CrashlyticsManager.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "screens/keyboard/ZVKeyboardCtrl.h"
#include "screens/root/AppScreen.h"
#include "ui/CommonButton.h"
#include "ui/ImageButton.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableView.h"
#include "menus/HomeScreenView.h"
#include "menus/homefeed/OngoingGameScrollViewItemInfo.h"
#include "menus/homefeed/OngoingGameScrollViewItemOneButton.h"
#include "menus/homefeed/OngoingGameScrollViewItemTwoButtons.h"
#include "menus/homefeed/OngoingGameScrollViewItemUpdateApp.h"
#include "menus/homefeed/OngoingGameScrollViewItemWithoutButton.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "ui/BottomMenu.h"
#include "screens/frame/FooterView.h"
#include "screens/root/AppScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "support/LaunchedAppFixture.h"
#include "support/FakeGameServer.h"
#include "support/FakeJava.h"
#include "support/InstalledAppCtrl.h"
#include "support/TempDir.h"

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/network/SocketIO.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Label.h"
#include "platform/JavaClasses.h"
#include "platform/JavaCallbacks.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using HttpClient = zv::network::newclass::HttpClient;

// The launch of the game in this process against the fake game server (the
// shared launched-app fixture), up to home; the chain's events are noted in
// `journal`.
class HomeAfterStartUpTest : public testing_support::LaunchedAppFixture {
protected:
    void SetUp() override {
        LaunchedAppFixture::SetUp();
        journalChainEvents();
    }

    zv::OngoingGamesScrollView* feed() { return root().getViews().homeScreenView.getGamesScrollView(); }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // The kind of row the feed built for the entry at `position`.
    std::string rowKind(int position) {
        zv::TableScrollViewItem* row = feed()->createItem(position);
        if (dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(row)) return "one button";
        if (dynamic_cast<zv::OngoingGameScrollViewItemTwoButtons*>(row)) return "two buttons";
        if (dynamic_cast<zv::OngoingGameScrollViewItemWithoutButton*>(row)) return "without button";
        if (dynamic_cast<zv::OngoingGameScrollViewItemUpdateApp*>(row)) return "update app";
        if (dynamic_cast<zv::OngoingGameScrollViewItemInfo*>(row)) return "info";
        return "other";
    }
    // The feed scrolled down from where it rests until `node` lies inside
    // the list's window, then a tap on it. (The very top is not used: an
    // offset there starts a refresh.)
    bool tapInFeed(engine::Node* node) {
        zv::TableView* table = feed()->getTableScrollView()->getTableView();
        const engine::Vec2 corner = table->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Size window = table->getViewSize();
        const float page = 0.5f * window.height;
        for (float y = table->getContentOffset().y;; y += page) {
            const float offset = std::min(y, table->maxContainerOffset().y);
            if (offset != table->getContentOffset().y) table->setContentOffset(engine::Vec2(0, offset));
            step();
            const engine::Vec2 at = centreOf(node);
            if (at.y > corner.y + 10 && at.y < corner.y + window.height - 10) {
                tap(at);
                return true;
            }
            if (offset >= table->maxContainerOffset().y) return false;
        }
    }
    // A press on the bottom menu's button at `index`.
    void pressMenu(int index) {
        zv::BottomMenu* menu = root().getViews().footerView.getBottomMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->getButton(index), nullptr) << index;
        tap(centreOf(menu->getButton(index)));
    }
};


// A returning player launched against the fake server: home shows the
// server's player and, after a refresh of the seeded feed, every row kind;
// a tip's category button and the bottom menu open the four menu screens.
TEST_F(HomeAfterStartUpTest, HomeShowsTheServersFeedAndOpensTheMenuScreens) {
    ASSERT_TRUE(server().setProfileKind("authorised"));
    launch();
    ASSERT_TRUE(reached("HomeScreenState"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(models().playerProfile.getNickname(), "Player");
    engine::Label* nickname = root().getViews().homeScreenView.getNicknameLabel();
    ASSERT_NE(nickname, nullptr);
    EXPECT_EQ(nickname->getString(), "Player");

    // The session's feed seeded, then the list's own refresh loads it.
    ASSERT_TRUE(server().homeFeed(zv::Session::getSid()));
    ASSERT_NE(feed(), nullptr);
    zv::TableScrollView* list = feed()->getTableScrollView();
    list->startRefreshing();
    ASSERT_TRUE(list->isRefreshing());
    ASSERT_TRUE(runUntil([&] { return !list->isRefreshing(); }));
    std::vector<std::string> ids;
    for (const zv::GameModel& shown : feed()->getGames()) ids.push_back(shown.getId());
    EXPECT_EQ(ids, (std::vector<std::string>{"hf1", "hf2", "hf3", "hf4", "hf5", "hf6", "hf7", "hf8", "hf9", "hf10",
                                             "hf11", "hf13"}));
    EXPECT_EQ(feed()->getTips().size(), 5u);
    std::set<std::string> kinds;
    int categoryTip = -1;
    const auto& items = feed()->getItems();
    for (int position = 0; position < static_cast<int>(items.size()); ++position) {
        const zv::FeedItem& entry = items[static_cast<size_t>(position)];
        if (entry.type != zv::FeedType::Game && entry.type != zv::FeedType::Tip) continue;
        kinds.insert(rowKind(position));
        if (entry.type == zv::FeedType::Tip && categoryTip < 0 &&
            feed()->getTips()[static_cast<size_t>(entry.index)].getTypeString() == "category.cater")
            categoryTip = position;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"info", "one button", "two buttons", "update app",
                                            "without button"}));
    screenshot("home-after-start-up");

    // The tip's button opens the categories.
    ASSERT_GE(categoryTip, 0);
    auto* tipRow = dynamic_cast<zv::OngoingGameScrollViewItemUpdateApp*>(feed()->createItem(categoryTip));
    ASSERT_NE(tipRow, nullptr);
    ASSERT_TRUE(tapInFeed(tipRow->getButton()));
    ASSERT_TRUE(reached("CategoryScreenState"));
    EXPECT_EQ(owner->app.getScenarios()->categoryScreenScenario.openedFrom, "tips");
    // The categories come from the server; the list once they are in.
    ASSERT_TRUE(settle());
    frames(60);
    screenshot("home-after-start-up-category");

    // The bottom menu's store, statistics and questions buttons.
    struct Case {
        int button;
        const char* state;
        const char* shot;
    };
    for (const Case& row : {Case{1, "PowerUpShopScreenState", "home-after-start-up-power-up-shop"},
                            Case{2, "StatScreenState", "home-after-start-up-statistics"},
                            Case{3, "FAQScreenState", "home-after-start-up-faq"}}) {
        SCOPED_TRACE(row.state);
        ASSERT_TRUE(settle());
        frames(30);
        pressMenu(row.button);
        ASSERT_TRUE(reached(row.state));
        frames(30);
        EXPECT_EQ(zv::ZVScreens::getInstance()->getCurrentScreenStateName(), row.state);
        screenshot(row.shot);
    }
}

}  // namespace
