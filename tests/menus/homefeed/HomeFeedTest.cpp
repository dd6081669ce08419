#include "account/tips/Tip.h"
#include "core/Lib.h"
#include "core/config/Config.h"
#include "core/native/OSNotifications.h"
#include "game/games/GameModel.h"
#include "menus/HomeScreenCtrl.h"
#include "menus/HomeScreenView.h"
#include "menus/homefeed/OngoingGameScrollViewItemInfo.h"
#include "menus/homefeed/OngoingGameScrollViewItemOneButton.h"
#include "menus/homefeed/OngoingGameScrollViewItemTwoButtons.h"
#include "menus/homefeed/OngoingGameScrollViewItemWithoutButton.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "support/EngineFixture.h"
#include "ui/AvatarFrame.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableView.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"
#include "ui/text/Link.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using zv::FeedType;
using zv::GameModel;

const char* const kStages[] = {"unknown-stage",  "challenged",  "results",
                               "wait",           "wait_a_while", nullptr,
                               "nudged",         "waittimeout", "playtimeout",
                               "friendAwaitingResponse", "friendAccept", "friendDidNoAcceptInvitation",
                               "friendAcceptedInvitation"};

GameModel game(const std::string& id, const std::string& stage, const std::string& text = "Cleo played",
               bool declined = false) {
    zv::ApiObject record;
    record["id"] = id;
    record["stage"] = stage;
    record["declined"].setBool(declined);
    record["roundNum"] = 1;
    record["friend"]["id"] = "f" + id;
    record["friend"]["userName"] = "Cleo";
    record["friend"]["image"] = "";
    record["friend"]["level"] = 3;
    record["friend"]["text"] = text;
    GameModel model;
    model.setGameData(record);
    return model;
}

zv::Tip tip(const std::string& id, const std::string& type, const std::string& text = "A tip") {
    zv::ApiObject record;
    record["id"] = id;
    record["type"] = type;
    record["text"] = text;
    zv::Tip value;
    value.setData(record);
    return value;
}

// The home view built on the harness, its widgets on the scene, the
// controller bound to it.
class HomeFeedTest : public testing_support::EngineFixture {
protected:
    explicit HomeFeedTest(const engine::Size& visible = engine::Size(1080, 1920)) : EngineFixture(visible) {
        const std::string d = "res/iphone6plus";
        engine::FileUtils::getInstance()->setSearchPaths(
            {d, "res", "res/audio", d + "/common-images", d + "/question-screen", d + "/matching-screen"});
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        zv::Lib::seed(7);
        // A view of the engine, as the app has: scroll views clip with it.
        director().setOpenGLView(
            engine::GLView::createWithRect("home", engine::Rect(0, 0, visible.width, visible.height)));
        view.initWidgets();
        for (engine::Node* node : view.getScreenWidgets().getNodes()) scene()->addChild(node);
        ctrl.init(&view);
        feed = view.getGamesScrollView();
    }
    void SetUp() override { ASSERT_NE(feed, nullptr); }

    std::vector<std::pair<FeedType, int>> entries() const {
        std::vector<std::pair<FeedType, int>> out;
        for (const zv::FeedItem& item : feed->getItems()) out.emplace_back(item.type, item.index);
        return out;
    }
    // The record id of every callback's argument, in order.
    zv::Callback record(const std::string& name) {
        return [this, name](void* argument) {
            calls.push_back(name + ":" + (argument ? static_cast<GameModel*>(argument)->getId() : "null"));
        };
    }

    zv::HomeScreenView view;
    zv::HomeScreenCtrl ctrl;
    zv::OngoingGamesScrollView* feed = nullptr;
    std::vector<std::string> calls;
};

TEST_F(HomeFeedTest, EntriesFollowFlagsTipsAndKnownGamesInOrder) {
    feed->setDisplayEmailVerificationRequired(true);
    ctrl.setMode(2);
    std::vector<zv::Tip> tips;
    for (const char* type : {"bogus", "info", "update.app", "category.unlocked", "category.cater"})
        tips.push_back(tip(std::string("t") + type, type));
    std::vector<GameModel> games;
    for (int state = 0; state <= 12; ++state) {
        if (!kStages[state]) continue;
        games.push_back(game("g" + std::to_string(state), kStages[state]));
    }
    GameModel creating = game("g5", "challenged");
    creating.setState(GameModel::Creating);
    games.push_back(creating);
    ctrl.setGamesAndTips(games, tips);

    std::vector<std::pair<FeedType, int>> expected = {
        {FeedType::Refreshing, -1}, {FeedType::EmailVerification, -1}, {FeedType::LevelUp, -1}};
    for (int i = 0; i < 4; ++i) expected.emplace_back(FeedType::Tip, i);
    for (int i = 0; i < 11; ++i) expected.emplace_back(FeedType::Game, i);
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(zv::OSNotifications::getIconBadgeNumber(), 15u);
    EXPECT_EQ(feed->getGames().front().getId(), "g1");
    EXPECT_TRUE(log().contains("we have no game state with id ->0<-"));
    EXPECT_TRUE(log().contains("we have no game state with id ->5<-"));
    EXPECT_TRUE(log().contains("we have no tip type with id ->0<-"));

    // Every entry gets its row.
    for (int p = 0; p < static_cast<int>(feed->getItems().size()); ++p) EXPECT_NE(feed->createItem(p), nullptr) << p;
    step();
    screenshot("home-feed-every-row-kind");

    // The list's window clips its rows: in the gap between the list and the
    // buttons only the background shows, inside the window a row does.
    const engine::Rect window = feed->getTableScrollView()->getTableView()->getViewRect();
    zv::TableScrollView* list = feed->getTableScrollView();
    const engine::Vec2 listBottom = list->convertToWorldSpace(engine::Vec2(0.5f * list->getContentSize().width, 0));
    const int x = static_cast<int>(window.getMidX());
    const engine::Color4B background(0, 0, 0, 255);
    EXPECT_EQ(pixel(x, 1920 - static_cast<int>(listBottom.y) + 6), background) << "a row drawn below the list";
    EXPECT_NE(pixel(x, 1920 - static_cast<int>(window.getMinY()) - 40), background);
}

TEST_F(HomeFeedTest, FlagsWaitForTheNextRebuildButHidingTheEmailRowActsAtOnce) {
    ctrl.setGames(std::vector<GameModel>{});
    EXPECT_EQ(entries(), (std::vector<std::pair<FeedType, int>>{{FeedType::Refreshing, -1}, {FeedType::NoGames, -1}}));
    EXPECT_EQ(zv::OSNotifications::getIconBadgeNumber(), 0u);
    step();
    screenshot("home-feed-no-games");

    ctrl.setDisplayEmailVerificationRequired(true);
    EXPECT_EQ(feed->itemIndexByType(FeedType::EmailVerification), -1);
    feed->createAllItems();
    EXPECT_EQ(feed->itemIndexByType(FeedType::EmailVerification), 1);
    ctrl.hideEmailVerificationRequired();
    EXPECT_EQ(feed->itemIndexByType(FeedType::EmailVerification), -1);
    EXPECT_TRUE(ctrl.isEmailVerificationRowHidden());
}

TEST_F(HomeFeedTest, SingleGameUpdatesKeepIndicesAndRows) {
    ctrl.setGames(std::vector<GameModel>{});
    // A new game replaces the no-games row.
    ctrl.updateGame(game("a", "challenged"));
    EXPECT_EQ(entries(), (std::vector<std::pair<FeedType, int>>{{FeedType::Refreshing, -1}, {FeedType::Game, 0}}));
    ctrl.updateGame(game("b", "wait"));
    ctrl.updateGame(game("c", "nudged"));
    EXPECT_EQ(zv::OSNotifications::getIconBadgeNumber(), 3u);

    ctrl.removeGame(game("b", "wait"));
    EXPECT_EQ(entries(), (std::vector<std::pair<FeedType, int>>{
                             {FeedType::Refreshing, -1}, {FeedType::Game, 0}, {FeedType::Game, 1}}));
    auto* last = dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(feed->createItem(2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getGameModel()->getId(), "c");

    // The same id rebuilds its row with the new state.
    ctrl.updateGame(game("a", "friendAcceptedInvitation"));
    EXPECT_EQ(feed->getGames().size(), 2u);
    auto* first = dynamic_cast<zv::OngoingGameScrollViewItemTwoButtons*>(feed->createItem(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getGameModel()->getState(), GameModel::FriendAcceptedInvitation);

    // A state the feed cannot show takes a held game out instead of leaving a row-less entry.
    GameModel unknown = game("a", "no-such-stage");
    ctrl.updateGame(unknown);
    feed->refreshGame(game("c", "no-such-stage"));
    EXPECT_EQ(entries(), (std::vector<std::pair<FeedType, int>>{{FeedType::Refreshing, -1}}));
    ctrl.updateGame(game("d", "no-such-stage"));
    EXPECT_TRUE(feed->getGames().empty());
    EXPECT_EQ(zv::OSNotifications::getIconBadgeNumber(), 0u);
}

TEST_F(HomeFeedTest, RemovingATipTakesTheFirstRowOfItsIdAndKeepsTheOthersInOrder) {
    ctrl.setGamesAndTips({}, {tip("a", "info", "first a"), tip("b", "info", "only b"), tip("a", "info", "second a")});
    ctrl.removeTip(tip("a", "info"));
    std::vector<std::string> texts;
    for (const zv::Tip& held : feed->getTips()) texts.push_back(held.getText());
    EXPECT_EQ(texts, (std::vector<std::string>{"only b", "second a"}));
    std::vector<std::pair<FeedType, int>> tipEntries;
    for (const auto& entry : entries())
        if (entry.first == FeedType::Tip) tipEntries.push_back(entry);
    EXPECT_EQ(tipEntries, (std::vector<std::pair<FeedType, int>>{{FeedType::Tip, 0}, {FeedType::Tip, 1}}));
    // An id the feed does not hold changes nothing.
    ctrl.removeTip(tip("z", "info"));
    EXPECT_EQ(feed->getTips().size(), 2u);
}

TEST_F(HomeFeedTest, RowKindCaptionsAndListenersFollowTheState) {
    struct Case {
        const char* stage;
        bool declined;
        const char* kind;
        const char* button;
        const char* link;
    } cases[] = {
        {"challenged", false, "two", "Play now", "Decline"},
        {"results", false, "one", "Results", nullptr},
        {"results", true, "one", "Results", nullptr},
        {"wait", false, "none", nullptr, nullptr},
        {"wait_a_while", false, "one", "Nudge", nullptr},
        {"nudged", false, "one", "Play now", nullptr},
        {"waittimeout", false, "one", "Results", nullptr},
        {"playtimeout", false, "one", "Dismiss", nullptr},
        {"friendAwaitingResponse", false, "one", "Dismiss", nullptr},
        {"friendAccept", false, "two", "Accept", "Decline"},
        {"friendDidNoAcceptInvitation", false, "one", "OK", nullptr},
        {"friendAcceptedInvitation", false, "two", "Play now", "OK"},
    };
    std::vector<GameModel> games;
    for (size_t i = 0; i < std::size(cases); ++i)
        games.push_back(game("g" + std::to_string(i), cases[i].stage, "Text", cases[i].declined));
    ctrl.setGames(games);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stage);
        zv::TableScrollViewItem* row = feed->createItem(static_cast<int>(i) + 1);
        ASSERT_NE(row, nullptr);
        const std::string kind = cases[i].kind;
        if (kind == "one") {
            auto* one = dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(row);
            ASSERT_NE(one, nullptr);
            EXPECT_EQ(one->getButton()->getAnswerLabel()->getString(), cases[i].button);
        } else if (kind == "two") {
            auto* two = dynamic_cast<zv::OngoingGameScrollViewItemTwoButtons*>(row);
            ASSERT_NE(two, nullptr);
            EXPECT_EQ(two->getButton()->getAnswerLabel()->getString(), cases[i].button);
            EXPECT_EQ(two->getLink()->getLabel()->getString(), cases[i].link);
        } else {
            EXPECT_NE(dynamic_cast<zv::OngoingGameScrollViewItemWithoutButton*>(row), nullptr);
        }
    }
}

TEST_F(HomeFeedTest, MainButtonFollowsTheModeAndDisablesBothWhileTheListenerRuns) {
    bool enabledDuringCall = true;
    ctrl.setPlayNowListener([&](void* argument) {
        calls.push_back(argument ? "play:arg" : "play");
        enabledDuringCall = view.getPlayButton()->isEnabled() || view.getPlayAFriendButton()->isEnabled();
    });
    ctrl.setLevelUpListener([&](void*) { calls.push_back("levelUp"); });
    ctrl.setPlayWithFriendListener([&](void*) { calls.push_back("friend"); });
    step();
    const engine::Vec2 main = view.getScreenWidgets().getNodes()[5]->getPosition();
    const engine::Vec2 other = view.getScreenWidgets().getNodes()[6]->getPosition();

    screenshot("home-mode-1");
    tap(main);
    ctrl.setMode(2);
    EXPECT_EQ(view.getPlayButton()->getAnswerLabel()->getString(), "Try to Level Up!");
    step();
    screenshot("home-mode-2");
    tap(main);
    ctrl.setMode(7);
    tap(main);
    tap(other);
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "levelUp", "friend"}));
    EXPECT_FALSE(enabledDuringCall);
    EXPECT_TRUE(view.getPlayButton()->isEnabled());
}

TEST_F(HomeFeedTest, NicknameFitsBesideTheAvatarAndTheSameTextChangesNothing) {
    ctrl.showNickname("Cleo");
    advance(1.0);
    engine::Label* label = view.getNicknameLabel();
    EXPECT_EQ(label->getString(), "Cleo");
    EXPECT_EQ(label->getOpacity(), 255);
    ctrl.showNickname("Cleo");
    EXPECT_EQ(label->getOpacity(), 255);
    ctrl.showNickname("An extraordinarily long nickname that cannot fit");
    const std::string shown = label->getString();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

TEST_F(HomeFeedTest, TheFeedIsNearlyTheScreenWideOnATallScreen) {
    EXPECT_NEAR(feed->getTableScrollView()->getContentSize().width, 0.94f * 1080, 1.0f);
}

TEST_F(HomeFeedTest, ALongInfoTipGrowsInAQuarterSecondAndCollapsesAgain) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "A long tip that needs many lines to be read. ";
    ctrl.setTips({tip("t1", "info", text), tip("t2", "info", "Short.")});
    auto* longRow = dynamic_cast<zv::OngoingGameScrollViewItemInfo*>(feed->createItem(1));
    auto* shortRow = dynamic_cast<zv::OngoingGameScrollViewItemInfo*>(feed->createItem(2));
    ASSERT_NE(longRow, nullptr);
    ASSERT_NE(shortRow, nullptr);
    step();
    EXPECT_FALSE(shortRow->isExpandable());
    EXPECT_FALSE(shortRow->getEllipsis()->isVisible());
    const float collapsed = shortRow->getHeight();
    shortRow->touched();
    advance(0.5);
    EXPECT_EQ(shortRow->getHeight(), collapsed);

    ASSERT_TRUE(longRow->isExpandable());
    EXPECT_TRUE(longRow->getEllipsis()->isVisible());
    longRow->touched();
    advance(0.125);
    const float half = longRow->getHeight();
    EXPECT_GT(half, collapsed);
    advance(0.25);
    EXPECT_TRUE(longRow->isExpanded());
    EXPECT_FALSE(longRow->getEllipsis()->isVisible());
    EXPECT_GT(longRow->getHeight(), half);
    screenshot("home-feed-info-expanded");
    longRow->touched();
    EXPECT_TRUE(longRow->getEllipsis()->isVisible());
    advance(0.4);
    EXPECT_FALSE(longRow->isExpanded());
    EXPECT_EQ(longRow->getHeight(), collapsed);
}

}  // namespace

namespace {

TEST_F(HomeFeedTest, ATapOnARowButtonPassesItsGameUnlessTheListIsRefreshing) {
    ctrl.setNudgeAGameListener(record("nudge"));
    ctrl.setGames(std::vector<GameModel>{game("g4", "wait_a_while")});
    step();
    auto* row = dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(feed->createItem(1));
    ASSERT_NE(row, nullptr);
    zv::CommonButton* button = row->getButton();
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    tap(centre);
    EXPECT_EQ(calls, std::vector<std::string>{"nudge:g4"});

    // Refreshing until the owner of the refresh stops it.
    ctrl.setGamesRefreshListener([](void*) {});
    feed->getTableScrollView()->startRefreshing();
    step();
    ASSERT_TRUE(feed->getTableScrollView()->isItemsAnimating());
    tap(centre);
    EXPECT_EQ(calls, std::vector<std::string>{"nudge:g4"});
}

}  // namespace

namespace {

// Feed texts of one, two and three lines grow the rows once: one-button and
// button-less rows by scaled lines past the second, two-button rows by an
// unscaled line per line past the first; avatar and text move up with the
// growth, the button stays centred.
TEST_F(HomeFeedTest, RowsGrowWithTheirFeedText) {
    enum Kind { One, Two, Without };
    const char* const texts[] = {"Cleo played", "Cleo played\nyour turn", "Cleo played\nyour turn\nhurry up"};
    struct Case {
        Kind kind;
        const char* stage;
    } cases[] = {{One, "results"}, {Two, "challenged"}, {Without, "wait"}};
    for (const Case& c : cases) {
        for (int lines = 1; lines <= 3; ++lines) {
            SCOPED_TRACE(std::string(c.stage) + ", " + std::to_string(lines) + " lines");
            const GameModel shown = game("g", c.stage, texts[lines - 1]);
            // The same kind of row before its game, for the start places.
            engine::RefPtr<zv::OngoingGameScrollViewItem> fresh;
            engine::RefPtr<zv::OngoingGameScrollViewItem> row;
            engine::Label* text = nullptr;
            zv::CommonButton* button = nullptr;
            if (c.kind == One) {
                fresh.reset(zv::OngoingGameScrollViewItemOneButton::create());
                auto* r = zv::OngoingGameScrollViewItemOneButton::create();
                row.reset(r);
                r->setGameModel(shown);
                text = r->getText();
                button = r->getButton();
            } else if (c.kind == Two) {
                fresh.reset(zv::OngoingGameScrollViewItemTwoButtons::create());
                auto* r = zv::OngoingGameScrollViewItemTwoButtons::create();
                row.reset(r);
                r->setGameModel(shown);
                text = r->getText();
                button = r->getButton();
            } else {
                fresh.reset(zv::OngoingGameScrollViewItemWithoutButton::create());
                auto* r = zv::OngoingGameScrollViewItemWithoutButton::create();
                row.reset(r);
                r->setGameModel(shown);
                text = r->getText();
            }
            ASSERT_TRUE(fresh && row && text);
            ASSERT_EQ(text->getStringNumLines(), lines);
            const float startH = fresh->getContentSize().height;
            float extra = 0;
            if (c.kind == Two) extra = text->getLineHeight() * static_cast<float>(lines - 1);
            else if (lines > 2) extra = text->getLineHeight() * text->getScale() * static_cast<float>(lines - 2);
            const float height = row->getContentSize().height;
            EXPECT_NEAR(height, startH + extra, 0.5f);
            EXPECT_NEAR(row->getAvatarFrame()->getPositionY(), fresh->getAvatarFrame()->getPositionY() + extra, 0.5f);
            if (button) {
                EXPECT_NEAR(button->getPositionY(),
                            0.5f * height - 0.5f * button->getScaleY() * button->getContentSize().height, 0.5f);
            }
        }
    }
}

// A short, wide screen narrows the feed so that it stays 3.65 rows tall.
class ShortWideHomeFeedTest : public HomeFeedTest {
protected:
    ShortWideHomeFeedTest() : HomeFeedTest(engine::Size(1600, 1200)) {}
};

TEST_F(ShortWideHomeFeedTest, TheFeedIsNarrowedToStayThreeAndAHalfRowsTall) {
    engine::RefPtr<zv::TableScrollViewEmptyItem> sample(zv::TableScrollViewEmptyItem::create());
    ASSERT_TRUE(sample);
    const engine::Size row = sample->getContentSize();
    const engine::Size list = feed->getTableScrollView()->getContentSize();
    EXPECT_LT(list.width, 0.94f * 1600 - 1);
    EXPECT_NEAR(list.height / list.width, 3.65f * row.height / row.width, 1e-3f);
}

}  // namespace
