/*
 * Sets up the home screen over a test server and lets a test tap its feed rows as a player would.
 * gameRecord() gives the JSON that game() loads into a model, pressGame() shows that model as the
 * only game of the feed, and press() finds the row's control and taps its centre. The feed and the
 * session's models keep separate lists of games, so a test that needs a game in both has to fill
 * both.
 */
#pragma once

#include "../api/AppFixture.h"

#include "account/tips/Tip.h"
#include "core/native/NativeAlert.h"
#include "game/games/GameModel.h"
#include "menus/HomeScreenCtrl.h"
#include "menus/HomeScreenView.h"
#include "menus/homefeed/OngoingGameScrollViewItemInfo.h"
#include "menus/homefeed/OngoingGameScrollViewItemOneButton.h"
#include "menus/homefeed/OngoingGameScrollViewItemTwoButtons.h"
#include "menus/homefeed/OngoingGameScrollViewItemUpdateApp.h"
#include "menus/homefeed/OngoingGameScrollViewItemEmailVerification.h"
#include "menus/homefeed/OngoingGamesScrollView.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "app/root/AppScreenView.h"
#include "ui/CommonButton.h"
#include "ui/text/Link.h"

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace home_test {

// An empty friendId makes the friend's id from the game's, so game "g1" gets friend "fg1" and two
// games do not share a friend unless a test asks for it.
inline zv::ApiObject gameRecord(const std::string& id, const std::string& stage, const std::string& friendId = "",
                                const std::string& nickname = "Cleo") {
    zv::ApiObject record;
    record["id"] = id;
    record["stage"] = stage;
    record["declined"].setBool(false);
    record["roundNum"] = 1;
    record["friend"]["id"] = friendId.empty() ? "f" + id : friendId;
    record["friend"]["userName"] = nickname;
    record["friend"]["image"] = "";
    record["friend"]["level"] = 3;
    record["friend"]["text"] = nickname + "'s turn";
    return record;
}

// The middle is taken in the node's own coordinates and then converted, so it holds however deep
// the node sits among its parents.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The app's one application: it records the URLs it is asked to open.
class RecordingApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The home screen built on the root screen with the app's standing
// scenarios over a session of the fake game server; native alerts are
// answered by the test.
class HomeAppFixture : public api_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        useThePhonesFrame("home");
        recordAlerts();
        // These are the names that the home tests look for in recorder->events.
        recorder->record({"game.single.setup", "game.single.start", "game.single.levelup.setup",
                          "game.single.levelup.request", "game.with.friend.setup", "game.with.friend.continue",
                          "game.with.friend.show_results.from_game_list",
                          "game.with.friend.show_results_of_declined_game", "game.with.friend.startnew",
                          "auth.requestLogin", "screens.makeTransition"});
        // The home buttons do nothing while the sid is empty, so a session is needed before a test
        // can tap.
        models->setSessionDataJSON("{\"sid\":\"" + sid + "\"}");
        // The view goes on the scene first and is then handed to its controller, with one step run
        // before the test begins.
        putOnScene(view());
        home().init(&view());
        step();
    }
    void TearDown() override {
        // view() reaches through root, so the view leaves the scene before the base fixture is
        // torn down.
        takeOffScene(view());
        AppFixture::TearDown();
    }

    // A game and a tip whose server calls go to this test's server.
    zv::GameModel game(const std::string& id, const std::string& stage, const std::string& friendId = "",
                       const std::string& nickname = "Cleo") {
        zv::GameModel model(api);
        model.setGameData(gameRecord(id, stage, friendId, nickname));
        return model;
    }
    zv::Tip tip(const std::string& id, const std::string& type, const std::string& text = "A tip") {
        zv::ApiObject record;
        record["id"] = id;
        record["type"] = type;
        record["text"] = text;
        zv::Tip value(api);
        value.setData(record);
        return value;
    }

    zv::HomeScreenView& view() { return root->getViews().homeScreenView; }
    zv::HomeScreenCtrl& home() { return ctrls().homeScreenCtrl; }
    zv::OngoingGamesScrollView* feed() { return view().getGamesScrollView(); }

    // The row's button, or its link, of the feed's entry at `position`.
    engine::Node* control(int position, bool link) {
        // The row's class decides which control there is. One-button, info and e-mail rows have no
        // separate link here and give their button whatever the flag says, and a row of another
        // kind gives null, which press() reports.
        zv::TableScrollViewItem* row = feed()->createItem(position);
        if (auto* one = dynamic_cast<zv::OngoingGameScrollViewItemOneButton*>(row)) return one->getButton();
        // Link and button are pointers to different classes, so one is cast to give both branches
        // a common type.
        if (auto* two = dynamic_cast<zv::OngoingGameScrollViewItemTwoButtons*>(row))
            return link ? static_cast<engine::Node*>(two->getLink()) : two->getButton();
        if (auto* tipRow = dynamic_cast<zv::OngoingGameScrollViewItemUpdateApp*>(row))
            return link ? static_cast<engine::Node*>(tipRow->getLink()) : tipRow->getButton();
        if (auto* info = dynamic_cast<zv::OngoingGameScrollViewItemInfo*>(row)) return info->getButton();
        if (auto* mail = dynamic_cast<zv::OngoingGameScrollViewItemEmailVerification*>(row)) return mail->getButton();
        return nullptr;
    }
    // The feed shows only this game (first row); a tap on its button or link.
    void pressGame(const zv::GameModel& shown, bool link = false) {
        home().setGamesAndTips(std::vector<zv::GameModel>{shown}, std::vector<zv::Tip>{});
        // Position 1 is right only while no e-mail verification row is shown, since that row takes
        // position 1 itself.
        press(1, link);
    }
    void pressTip(const zv::Tip& shown, bool link = false) {
        home().setGamesAndTips(std::vector<zv::GameModel>{}, std::vector<zv::Tip>{shown});
        // The same position as for a game, because the list of games is empty and the tip moves
        // up.
        press(1, link);
    }
    void press(int position, bool link) {
        // Runs a step between filling the feed and measuring the row, so that the tap goes where
        // the row ends up.
        step();
        engine::Node* target = control(position, link);
        // A failure here leaves only press(), and the calling test runs on without the tap.
        ASSERT_NE(target, nullptr) << position;
        tap(centreOf(target));
    }
    // The game ids the feed holds.
    std::vector<std::string> feedGameIds() {
        std::vector<std::string> ids;
        for (const zv::GameModel& held : feed()->getGames()) ids.push_back(held.getId());
        return ids;
    }
    // The ids in the session's models, to hold against feedGameIds(): a handler that removes a
    // game has to take it out of both lists.
    std::vector<std::string> modelGameIds() {
        std::vector<std::string> ids;
        for (const zv::GameModel& held : models->games.getGames()) ids.push_back(held.getId());
        return ids;
    }

};

}  // namespace home_test
