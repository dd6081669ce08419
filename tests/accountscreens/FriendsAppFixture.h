#pragma once

#include "../api/AppFixture.h"

#include "account/facebook/Facebook.h"
#include "accountscreens/PlayAFriendScreenCtrl.h"
#include "accountscreens/PlayAFriendScreenView.h"
#include "accountscreens/friends/FriendsScrollView.h"
#include "core/native/NativeAlert.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "app/root/AppScreenView.h"
#include "support/FakeFacebook.h"
#include "support/SecretLogs.h"
#include "ui/scroll/TableScrollView.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace friends_test {

inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The play-a-friend screen built on the root screen with the app's standing
// scenarios over a session of the fake game server; the Facebook plug-in
// is a fake; native alerts are recorded and answered by the test.
class FriendsAppFixture : public api_test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        useThePhonesFrame("friends");
        zv::Facebook::resetForTests(&api);
        recordAlerts();
        recorder->record({"game.with.friend.setup", "game.with.friend.startnew", "screens.makeTransition"});
        models->setSessionDataJSON("{\"sid\":\"" + sid + "\"}");
        screens.current = "PlayAFriendScreenState";
        putOnScene(view());
        ctrl().init(&view());
        step();
    }
    void TearDown() override {
        takeOffScene(view());
        AppFixture::TearDown();
        expectNoSecretsLogged();
    }

    // No session id or access token of the run in any log: the engine's,
    // the Java part's (crash reports, analytics, alerts) or the fake
    // server's. Every test ends with this check.
    void expectNoSecretsLogged() {
        std::vector<testing_support::Secret> all = testing_support::sessionSecrets(sid, facebook, server);
        all.insert(all.end(), secrets.begin(), secrets.end());
        EXPECT_TRUE(testing_support::noSecretsIn(all, testing_support::logsOf(log(), java, server)));
    }

    zv::PlayAFriendScreenView& view() { return root->getViews().playAFriendScreenView; }
    zv::PlayAFriendScreenCtrl& ctrl() { return ctrls().playAFriendScreenCtrl; }
    zv::FriendsScrollView* list() { return view().getFriendsList(); }
    zv::TableScrollView* table() { return list()->getTableScrollView(); }

    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        for (const zv::FriendModel& shown : list()->getFriends()) ids.push_back(shown.getId());
        return ids;
    }
    std::vector<std::string> modelIds() {
        std::vector<std::string> ids;
        for (const zv::FriendModel& held : models->friends.getFriends()) ids.push_back(held.getId());
        return ids;
    }

    testing_support::FakeFacebook facebook;
    // A test's own secrets, checked with the run's at its end.
    std::vector<testing_support::Secret> secrets;
};

}  // namespace friends_test
