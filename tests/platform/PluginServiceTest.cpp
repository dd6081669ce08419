/*
 * Checks the static purchase and Facebook services in both directions: calls going out to the
 * installed plug-in, and notifications coming back to an observer. A fake acts as the plug-in for
 * as long as it lives, records the calls it gets and sends notifications on request, also from
 * other threads. Notifications wait in a queue until the main thread takes a turn, which the tests
 * bring about with pump or step. The installed plug-in and the observer are shared by all tests,
 * so each test has to leave both unset.
 */
#include "RecordingObservers.h"

#include "platform/facebook/FacebookService.h"
#include "platform/purchases/PurchaseService.h"
#include "support/EngineFixture.h"
#include "support/FakeFacebook.h"
#include "support/FakePurchases.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::FacebookObserver;
using platform::FacebookService;
using platform::PurchaseObserver;
using platform::PurchaseProduct;
using platform::PurchaseService;
using platform_tests::RecordingFacebookObserver;
using platform_tests::RecordingPurchaseObserver;
using testing_support::FakeFacebook;
using testing_support::FakePurchases;

// Puts a recording observer on each service for the length of one test. EngineFixture supplies the
// captured log and the turns of the main thread.
class PluginServiceTest : public testing_support::EngineFixture {
protected:
    PluginServiceTest() {
        PurchaseService::setObserver(&purchases);
        FacebookService::setObserver(&facebook);
    }
    // The services were given pointers to members of this object. Members are destroyed after the
    // destructor body, so both observers are still alive while they are taken out, and no later
    // notification can reach them.
    ~PluginServiceTest() override {
        PurchaseService::setObserver(nullptr);
        FacebookService::setObserver(nullptr);
    }
    RecordingPurchaseObserver purchases;
    RecordingFacebookObserver facebook;
    // Taken when the fixture is built, on the thread that also runs the test body, and compared
    // with the threads recorded by the fakes and observers.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(PluginServiceTest, WithNoPlugInInstalledEveryCallIsLoggedAndDoesNothing) {
    // Makes sure of the starting point: a plug-in left behind by an earlier test would take the
    // calls below.
    ASSERT_EQ(PurchaseService::installed(), nullptr);
    ASSERT_EQ(FacebookService::installed(), nullptr);
    PurchaseService::init("{\"products\": []}");
    PurchaseService::setUserSideVerification(true);
    PurchaseService::setDebug(true);
    PurchaseService::purchase("pack3");
    PurchaseService::restore();
    FacebookService::init();
    FacebookService::login({"public_profile"});
    // Calls with a result still have to return something, and without a plug-in that is false, an
    // empty string or an empty list.
    EXPECT_FALSE(FacebookService::isLoggedIn());
    EXPECT_EQ(FacebookService::getAccessToken(), "");
    EXPECT_TRUE(FacebookService::getFriends().empty());
    FacebookService::invite("https://app.link/x", "https://pictures/x.png");
    FacebookService::logout();
    // Gives queued notifications time to arrive, so the empty lists below mean that none was sent,
    // not that one is still waiting.
    advance(0.1);

    EXPECT_TRUE(purchases.heard.empty());
    EXPECT_TRUE(facebook.heard.empty());
    for (const char* line :
         {"purchase plug-in: none installed; init ignored", "purchase plug-in: none installed; purchase ignored",
          "purchase plug-in: none installed; restore ignored", "Facebook plug-in: none installed; login ignored",
          "Facebook plug-in: none installed; getAccessToken ignored", "Facebook plug-in: none installed; logout ignored"})
        EXPECT_TRUE(log().contains(line)) << line;
    // The log line has the name of the ignored call but not its arguments, here a product name and
    // a link.
    EXPECT_FALSE(log().contains("pack3"));
    EXPECT_FALSE(log().contains("app.link"));
}

TEST_F(PluginServiceTest, FakePurchasesRecordsEveryCallWithItsArguments) {
    // The fake installs itself on construction, so it has to exist before the first call to the
    // service.
    FakePurchases fake;
    PurchaseService::init("{\"products\": []}");
    PurchaseService::setUserSideVerification(true);
    PurchaseService::setDebug(false);
    PurchaseService::purchase("pack12");
    PurchaseService::restore();

    const auto calls = fake.calls();
    // The count is asserted first, because the loop uses positions in calls to index expected.
    ASSERT_EQ(calls.size(), 5u);
    // The fake records booleans as the texts "true" and "false". restore takes no arguments and so
    // has an empty list.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"init", {"{\"products\": []}"}}, {"setUserSideVerification", {"true"}}, {"setDebug", {"false"}},
        {"purchase", {"pack12"}},         {"restore", {}}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].args, expected[i].second);
        // Calls to the plug-in run directly on the caller's thread, unlike notifications, which
        // are queued.
        EXPECT_EQ(calls[i].thread, mainThread);
    }
    // The fake does not answer calls by itself; the observer hears something when a test uses
    // notify.
    EXPECT_TRUE(purchases.heard.empty());
}

TEST_F(PluginServiceTest, EveryPurchaseNotificationFromAnyThreadArrivesOnTheMainThreadAtItsNextTurn) {
    FakePurchases fake;
    const PurchaseProduct pack{"pack3", "com.zevolant.powerups.3", 0.99f, "EUR", "{\"orderId\":\"1\"}"};
    std::thread other([&fake, pack] {
        fake.notify([](PurchaseObserver& o) { o.onInitialized(true); });
        // This lambda runs after the thread has ended, so it holds its own copy of pack. A
        // reference to the thread's copy would dangle by then.
        fake.notify([pack](PurchaseObserver& o) { o.onSuccess(pack); });
        fake.notify([pack](PurchaseObserver& o) { o.onFailure(pack, "Declined"); });
        fake.notify([pack](PurchaseObserver& o) { o.onCanceled(pack); });
        fake.notify([pack](PurchaseObserver& o) { o.onRestored(pack); });
        fake.notify([pack](PurchaseObserver& o) { o.onProductRequestSuccess({pack, pack}); });
        fake.notify([](PurchaseObserver& o) { o.onProductRequestFailure("offline"); });
        fake.notify([](PurchaseObserver& o) { o.onRestoreComplete(false, "none"); });
        fake.notify([](PurchaseObserver& o) { o.onShouldAddStorePayment("pack30"); });
        fake.notify([](PurchaseObserver& o) { o.onFetchStorePromotionOrder({"a", "b", "c"}, ""); });
        fake.notify([](PurchaseObserver& o) { o.onFetchStorePromotionVisibility("pack3", true, ""); });
        fake.notify([](PurchaseObserver& o) { o.onUpdateStorePromotionOrder("e1"); });
        fake.notify([](PurchaseObserver& o) { o.onUpdateStorePromotionVisibility("e2"); });
        fake.notify([](PurchaseObserver& o) { o.onPurchaseHistory("[]"); });
        fake.notify([pack](PurchaseObserver& o) { o.onConsumed(pack, ""); });
        fake.notify([pack](PurchaseObserver& o) { o.onDeferred(pack); });
    });
    // After join all sixteen notifications have been sent, so an empty list shows that they are
    // waiting, not that they are late.
    other.join();
    EXPECT_TRUE(purchases.heard.empty());  // nothing before the main thread's turn
    // A single turn delivers the whole queue in the order of sending.
    pump();

    // The recorder writes a list as its size, so a promotion order of three names with an empty
    // error reads "onFetchStorePromotionOrder(3, )".
    EXPECT_EQ(purchases.texts(), (std::vector<std::string>{
                                     "onInitialized(true)", "onSuccess(pack3)", "onFailure(pack3, Declined)",
                                     "onCanceled(pack3)", "onRestored(pack3)", "onProductRequestSuccess(2)",
                                     "onProductRequestFailure(offline)", "onRestoreComplete(false, none)",
                                     "onShouldAddStorePayment(pack30)", "onFetchStorePromotionOrder(3, )",
                                     "onFetchStorePromotionVisibility(pack3, true, )", "onUpdateStorePromotionOrder(e1)",
                                     "onUpdateStorePromotionVisibility(e2)", "onPurchaseHistory([])",
                                     "onConsumed(pack3, )", "onDeferred(pack3)"}));
    EXPECT_TRUE(purchases.allOn(mainThread));
    // front() on an empty vector is undefined, hence the assert. The texts carry just the product
    // name, so the whole product is compared through given and products.
    ASSERT_FALSE(purchases.given.empty());
    EXPECT_EQ(purchases.given.front(), pack);
    EXPECT_EQ(purchases.products, (std::vector<PurchaseProduct>{pack, pack}));
}

TEST_F(PluginServiceTest, ANotificationGoesToTheObserverSetWhenItArrives) {
    FakePurchases fake;
    // Sent while the fixture's observer is set but delivered after the change. The observer is
    // looked up at delivery, so one that is taken out before the next turn is not called any more.
    fake.notify([](PurchaseObserver& o) { o.onInitialized(true); });
    RecordingPurchaseObserver later;
    PurchaseService::setObserver(&later);
    pump();
    EXPECT_TRUE(purchases.heard.empty());
    EXPECT_EQ(later.texts(), std::vector<std::string>{"onInitialized(true)"});

    // later is a local variable, so the service has to let go of it before the test ends.
    PurchaseService::setObserver(nullptr);
    fake.notify([](PurchaseObserver& o) { o.onInitialized(false); });
    pump();
    // Still the single entry from the first delivery; the second notification was dropped and
    // logged.
    EXPECT_EQ(later.heard.size(), 1u);
    EXPECT_TRUE(log().contains("purchase plug-in: a notification arrived with no observer set; dropped"));
}

TEST_F(PluginServiceTest, FakeFacebookRecordsCallsAndAnswersAsSet) {
    FakeFacebook fake;
    fake.setLoggedIn(true);
    fake.setAccessToken("token-abc");
    fake.setFriends({{"10", "Ann", "https://pictures/10.png"}});
    FacebookService::init();
    FacebookService::login({"public_profile", "user_friends"});
    EXPECT_TRUE(FacebookService::isLoggedIn());
    EXPECT_EQ(FacebookService::getAccessToken(), "token-abc");
    EXPECT_EQ(FacebookService::getFriends(), (std::vector<platform::FacebookUser>{{"10", "Ann", "https://pictures/10.png"}}));
    FacebookService::invite("https://app.link/x", "https://pictures/x.png");
    FacebookService::logout();
    // logout changes the login state in the fake, so the same question now gives false.
    EXPECT_FALSE(FacebookService::isLoggedIn());

    EXPECT_EQ(fake.count("init"), 1u);
    ASSERT_EQ(fake.count("login"), 1u);
    // login passes its permissions on as separate entries, in the order given.
    EXPECT_EQ(fake.calls("login")[0].args, (std::vector<std::string>{"public_profile", "user_friends"}));
    ASSERT_EQ(fake.count("invite"), 1u);
    EXPECT_EQ(fake.calls("invite")[0].args, (std::vector<std::string>{"https://app.link/x", "https://pictures/x.png"}));
    EXPECT_EQ(fake.count("logout"), 1u);
    // Both questions, before and after logout, reached the plug-in, so the service does not answer
    // from a stored value.
    EXPECT_EQ(fake.count("isLoggedIn"), 2u);
    // The token did pass through getAccessToken above, so this shows that fetching it does not
    // write it to the log.
    EXPECT_FALSE(log().contains("token-abc"));
    EXPECT_TRUE(facebook.heard.empty());
}

TEST_F(PluginServiceTest, EveryFacebookNotificationAlsoUnaskedArrivesOnTheMainThreadAtItsNextTurn) {
    FakeFacebook fake;
    std::thread other([&fake] {
        fake.notify([](FacebookObserver& o) { o.onLogin(true, "ok"); });
        fake.notify([](FacebookObserver& o) { o.onSharedSuccess("s"); });
        fake.notify([](FacebookObserver& o) { o.onSharedFailed("f"); });
        fake.notify([](FacebookObserver& o) { o.onSharedCancel(); });
        fake.notify([](FacebookObserver& o) { o.onAPI("me/invitable_friends", "{}"); });
        fake.notify([](FacebookObserver& o) { o.onPermission(false, "denied"); });
        fake.notify([](FacebookObserver& o) { o.onFetchFriends(true, ""); });
        // Two friends and a cursor; the recorder writes the friends as a count, which gives
        // "onRequestInvitableFriends(2, next)".
        fake.notify([](FacebookObserver& o) { o.onRequestInvitableFriends({{{"1", "A", ""}, {"2", "B", ""}}, "next"}); });
        fake.notify([](FacebookObserver& o) { o.onInviteFriendsWithInviteIdsResult(false, "x"); });
        fake.notify([](FacebookObserver& o) { o.onInviteFriendsResult(true, "y"); });
        fake.notify([](FacebookObserver& o) { o.onGetUserInfo({"7", "Me", ""}); });
        fake.notify([](FacebookObserver& o) { o.onGiftSent(true, "g"); });
        fake.notify([](FacebookObserver& o) { o.onGiftAsked(false, "h"); });
    });
    other.join();
    EXPECT_TRUE(facebook.heard.empty());
    // The purchase test uses pump here; step gives the main thread a turn as well, and that one
    // turn delivers all thirteen notifications.
    step();

    EXPECT_EQ(facebook.texts(),
              (std::vector<std::string>{"onLogin(true, ok)", "onSharedSuccess(s)", "onSharedFailed(f)", "onSharedCancel()",
                                        "onAPI(me/invitable_friends, {})", "onPermission(false, denied)",
                                        "onFetchFriends(true, )", "onRequestInvitableFriends(2, next)",
                                        "onInviteFriendsWithInviteIdsResult(false, x)", "onInviteFriendsResult(true, y)",
                                        "onGetUserInfo(7, Me)", "onGiftSent(true, g)", "onGiftAsked(false, h)"}));
    EXPECT_TRUE(facebook.allOn(mainThread));
}

TEST_F(PluginServiceTest, AFakeIsRemovedWhenItGoes) {
    {
        // Both fakes end at the closing brace, and their destructors have to leave the services
        // without a plug-in for the tests that follow.
        FakePurchases purchasesFake;
        FakeFacebook facebookFake;
        EXPECT_NE(PurchaseService::installed(), nullptr);
        EXPECT_NE(FacebookService::installed(), nullptr);
    }
    EXPECT_EQ(PurchaseService::installed(), nullptr);
    EXPECT_EQ(FacebookService::installed(), nullptr);
}

}  // namespace
