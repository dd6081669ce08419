/*
 * Drives zv::IAPManager from both of its sides: a fake server supplies the product configuration
 * and verifies receipts, and a fake purchase plug-in delivers store notifications. A purchase is
 * first written to the pending setting, then sent for verification, and leaves the setting once
 * the answer carries a readable code. The tests follow a receipt along this path by comparing the
 * stored text, the requests sent, the bus events and the power-ups. Holding, dropping, cancelling
 * or scripting the verification shows what happens to receipts when it goes wrong. Restarts show
 * that pending receipts live in the setting and not in the manager.
 */
#include "SessionFixture.h"

#include "account/purchases/IAPManager.h"
#include "core/Lib.h"
#include "game/models/ModelsCtrl.h"
#include "core/events/EventBus.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "core/native/NativeAlert.h"
#include "engine/scene/Scene.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "support/FakePurchases.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::PurchaseObserver;
using platform::PurchaseProduct;
using zv::IAPManager;

// The configuration the fake server gives, decoded once and written compact.
const char* const kConfiguration =
    R"({"products":[)"
    R"({"name":"pack30","id":"com.zevolant.powerups.30","priceValue":4.99,"currencyCode":"EUR"},)"
    R"({"name":"pack3","id":"com.zevolant.powerups.3","priceValue":0.99,"currencyCode":"EUR"},)"
    R"({"name":"pack12","id":"com.zevolant.powerups.12","priceValue":2.99,"currencyCode":"EUR"}],)"
    "\"store\":\"Caf\xC3\xA9 / desktop\",\"note\":\"line one\\nline two \\\\ end\"}";
const char* const kVerify = "Purchases.verifyPurchase";

// The price is 0.99 plus the size, so pack(12) costs 12.99 and not the 2.99 of the configuration.
// A price found in a stored receipt can thus be traced to the plug-in's product.
PurchaseProduct pack(int size, const std::string& receipt = "") {
    PurchaseProduct product;
    product.name = "pack" + std::to_string(size);
    product.id = "com.zevolant.powerups." + std::to_string(size);
    product.priceValue = 0.99f + static_cast<float>(size);
    product.currencyCode = "EUR";
    product.receipt = receipt;
    return product;
}

// For size 12 and order "A" the token is "tok-A". Each order has its own token, which lets a test
// search the log for it.
std::string receiptFor(int size, const std::string& order) {
    return R"({"orderId":")" + order + R"(","productId":"com.zevolant.powerups.)" + std::to_string(size) +
           R"(","purchaseToken":"tok-)" + order + R"("})";
}

// The session on the fake server, the models installed, one manager as the
// process holds it, the purchase plug-in's fake and the bus events counted.
class IAPManagerTest : public account_test::SessionFixture {
protected:
    // The models are installed before the session starts and the manager is created last, when the
    // session is answered and the listeners are in place. The reset in between keeps the session's
    // own requests out of later counts.
    void SetUp() override {
        SessionFixture::SetUp();
        zv::ModelsCtrl::install(&models);
        init();
        ASSERT_TRUE(answered("Auth.createSession", 1));
        server.reset();
        // Each subscription is kept with its event name, because unsubscribing needs both the id
        // and the name.
        for (const char* name : {"product.requested", "product.verified"})
            subscriptions.emplace_back(
                name, zv::EventBus::instance()->subscribe(name, [this, name](const zv::Event&) { ++events[name]; }));
        iap = std::make_unique<IAPManager>(api);
    }
    // The bus handlers capture this fixture, so they are removed first. The manager goes next,
    // while the models are still installed.
    void TearDown() override {
        for (const auto& [name, id] : subscriptions) zv::EventBus::instance()->unsubscribe(id, name);
        iap.reset();
        zv::ModelsCtrl::install(nullptr);
        SessionFixture::TearDown();
    }

    // init with its completion counted.
    void initStore() {
        iap->init([this](void* argument) {
            EXPECT_EQ(argument, nullptr);
            ++storeDone;
        });
    }
    // The process ends and starts again with the session it stored.
    void restartProcess() {
        // The old manager goes before the restart and the new one comes after the session is
        // confirmed, so nothing it held in memory is carried over. The call is now
        // Auth.checkSession, since a stored session is resumed rather than created.
        iap.reset();
        restart();
        init();
        ASSERT_TRUE(answered("Auth.checkSession", 1));
        iap = std::make_unique<IAPManager>(api);
    }
    // The pump after the notification runs what the manager has queued, so a test can look at the
    // results directly.
    void deliver(std::function<void(PurchaseObserver&)> notification) {
        plugin.notify(std::move(notification));
        pump();
    }
    // Tells two states apart: an empty text means no receipt was ever written, while "[]" means
    // receipts were stored and have all left.
    std::string stored() { return engine::UserDefault::getInstance()->getStringForKey(IAPManager::kPendingKey, ""); }
    int powerUps(const char* name) {
        zv::ApiObject profile = models.playerProfile.getJSON();
        return profile["powerUps"][name].getInt();
    }
    std::vector<std::string> analytics() {
        std::vector<std::string> names;
        for (const auto& call : java.calls("logEventFirebase")) names.push_back(call.args.at(0).asString());
        return names;
    }
    // Counts log lines because a failed verification raises no bus event. The tests also use the
    // count to know when the repeated tries of one call are over.
    int failedVerifications() {
        int count = 0;
        for (const auto& line : log().lines()) count += line.find("--- Purchases fail verifyPurchase") != std::string::npos;
        return count;
    }
    // The "receipt" each verification carried, compact, in order.
    std::vector<std::string> sentReceipts() {
        // Compact text makes receipts comparable as plain strings, including the order of their
        // members.
        std::vector<std::string> sent;
        for (const auto& request : server.requests(kVerify)) sent.push_back(zv::JSONStringify(args(request)["receipt"]));
        return sent;
    }

    zv::ModelsCtrl models{api};
    testing_support::FakePurchases plugin;
    // Declared after the models and the plug-in fake, so it would be destroyed before them even
    // without the reset in TearDown.
    std::unique_ptr<IAPManager> iap;
    std::map<std::string, int> events;
    std::vector<std::pair<std::string, int64_t>> subscriptions;
    int storeDone = 0;
};

TEST_F(IAPManagerTest, TheServersConfigurationReachesThePluginDecodedOnce) {
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    EXPECT_EQ(storeDone, 1);
    const auto inits = plugin.calls("init");
    ASSERT_EQ(inits.size(), 1u);
    // The inner escapes show the single decoding: the note must still hold a backslash and an n. A
    // second pass would have turned them into a real line break, and the text would differ.
    EXPECT_EQ(inits[0].args, std::vector<std::string>{kConfiguration});
    EXPECT_EQ(plugin.calls("setUserSideVerification").at(0).args, std::vector<std::string>{"true"});
    // The debug switch may log receipts: off unless the setting asks.
    EXPECT_EQ(plugin.calls("setDebug").at(0).args, std::vector<std::string>{"false"});
    EXPECT_EQ(platform::PurchaseService::observer(), iap.get());
    // The completion has run, yet the manager counts as initialised only after the plug-in has
    // delivered its products.
    EXPECT_FALSE(iap->isInitialised());
    EXPECT_TRUE(server.requests(kVerify).empty());
}

TEST_F(IAPManagerTest, TheDebugSwitchFollowsItsSetting) {
    // Set before the init, since the switch is passed to the plug-in while the store is being
    // opened.
    engine::UserDefault::getInstance()->setBoolForKey(IAPManager::kDebugKey, true);
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    EXPECT_EQ(plugin.calls("setDebug").at(0).args, std::vector<std::string>{"true"});
}

TEST_F(IAPManagerTest, ProductsAreSortedByTheirNumberAndAnnouncedAndInitThenOnlyCallsBack) {
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    PurchaseProduct unnumbered = pack(1);
    unnumbered.id = "com.zevolant.powerups.starter";
    // Delivered out of order on purpose of the check: sorted as text, "12" and "30" would come
    // before "3". By number the order is 3, 12, 30, and an id without a number goes ahead of them.
    deliver([&](PurchaseObserver& o) { o.onProductRequestSuccess({pack(30), pack(3), unnumbered, pack(12)}); });
    std::vector<std::string> ids;
    for (const auto& product : iap->products) ids.push_back(product.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"com.zevolant.powerups.starter", "com.zevolant.powerups.3",
                                             "com.zevolant.powerups.12", "com.zevolant.powerups.30"}));
    EXPECT_EQ(events["product.requested"], 1);
    EXPECT_TRUE(iap->isInitialised());

    initStore();
    // The second completion is already counted here without waiting for the server, and the counts
    // below stay at one.
    EXPECT_EQ(storeDone, 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("Purchases.getProductList"), 1u);
    EXPECT_EQ(plugin.count("init"), 1u);
}

struct BadConfiguration {
    const char* name;
    const char* result;
};

class IAPManagerConfigurationTest : public IAPManagerTest, public testing::WithParamInterface<BadConfiguration> {};

// The result must be text that holds a JSON object. Text cut off in the middle, a bare object and
// null all fail this; the completion still runs, so a caller waiting for the store is not left
// hanging.
TEST_P(IAPManagerConfigurationTest, AConfigurationThatIsNotAnObjectLeavesTheStoreClosedButCallsDone) {
    ASSERT_TRUE(server.replyResult("Purchases.getProductList", GetParam().result));
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    EXPECT_EQ(storeDone, 1);
    EXPECT_EQ(plugin.count("init"), 0u);
    EXPECT_TRUE(log().contains("the product configuration is not a JSON object"));
}

INSTANTIATE_TEST_SUITE_P(Results, IAPManagerConfigurationTest,
                         testing::Values(BadConfiguration{"TextThatIsNotJson", R"("{\"products\": [")"},
                                         BadConfiguration{"AnObjectInsteadOfText", R"({"products":[]})"},
                                         BadConfiguration{"Null", "null"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IAPManagerTest, ProductRequestFailuresAreRetriedAFewTimesWithGrowingDelays) {
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    auto fail = [this] { deliver([](PurchaseObserver& o) { o.onProductRequestFailure("store down"); }); };
    // Retries at 2, 4 and 8 seconds after each failure.
    const double delays[] = {2, 4, 8};
    // The first init has already called the plug-in once. In round 0 the count is therefore still
    // 1 after 1.9 seconds and 2 after 2.1; after three rounds it is 4. The table above has one
    // delay for each retry, so it must grow if kProductRetries does.
    for (int retry = 0; retry < IAPManager::kProductRetries; ++retry) {
        fail();
        advance(delays[retry] - 0.1);
        EXPECT_EQ(plugin.count("init"), static_cast<size_t>(retry + 1)) << "retry " << retry;
        advance(0.2);
        EXPECT_EQ(plugin.count("init"), static_cast<size_t>(retry + 2)) << "retry " << retry;
    }
    // The failure after the last retry schedules nothing more, and 120 seconds go by without
    // another call.
    fail();
    advance(120);
    EXPECT_EQ(plugin.count("init"), 4u);
    EXPECT_TRUE(log().contains("asking again at the next init"));

    // The next init asks the server and the store again, with fresh retries.
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 2));
    EXPECT_EQ(plugin.count("init"), 5u);
    // The retry comes after 2 seconds again and not after 16, so the new init has also put the
    // delay back to its start.
    fail();
    advance(2.1);
    EXPECT_EQ(plugin.count("init"), 6u);
}

TEST_F(IAPManagerTest, PurchasesAreVerifiedOneAtATimeOldestFirst) {
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    // Holding the answer keeps the first verification in flight while a second purchase and an
    // explicit request come in.
    ASSERT_TRUE(server.hold(kVerify));
    deliver([](PurchaseObserver& o) { o.onSuccess(pack(12, receiptFor(12, "A"))); });
    ASSERT_TRUE(waitForRequests(kVerify, 1));
    deliver([](PurchaseObserver& o) { o.onSuccess(pack(3, receiptFor(3, "B"))); });
    iap->verifyAllProducts();
    rapidjson::Document pending;
    pending.Parse(stored().c_str());
    ASSERT_TRUE(pending.IsArray());
    EXPECT_EQ(pending.Size(), 2u);
    EXPECT_STREQ(pending[0]["receipt"]["orderId"].GetString(), "A");
    // The price is a float widened to double, which is exact, so the comparison needs no tolerance
    // as long as both sides start from the same float.
    EXPECT_EQ(pending[0]["receipt"]["priceValue"].GetDouble(), static_cast<double>(pack(12).priceValue));
    EXPECT_STREQ(pending[0]["receipt"]["currencyCode"].GetString(), "EUR");
    EXPECT_STREQ(pending[1]["receipt"]["orderId"].GetString(), "B");
    // One call in flight, whatever asked for more.
    pump();
    EXPECT_EQ(server.count(kVerify), 1u);

    // One release answers the first call, and that answer is what sends the second. Receipt A must
    // have left the setting by then, so that only B is found there.
    ASSERT_EQ(server.release(kVerify), 1);
    ASSERT_TRUE(waitForRequests(kVerify, 2));
    pending.Parse(stored().c_str());
    ASSERT_EQ(pending.Size(), 1u);
    EXPECT_STREQ(pending[0]["receipt"]["orderId"].GetString(), "B");
    EXPECT_EQ(events["product.verified"], 1);
    // The server's profile starts with 3 of each power-up, and a pack adds its size to each kind:
    // 3 + 12 = 15 now, and 18 after the pack of 3.
    EXPECT_EQ(powerUps("copyCat"), 3 + 12);

    ASSERT_EQ(server.release(kVerify), 1);
    ASSERT_TRUE(answered(kVerify, 2));
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(events["product.verified"], 2);
    EXPECT_EQ(powerUps("copyCat"), 3 + 12 + 3);
    EXPECT_EQ(powerUps("doubleDown"), 3 + 12 + 3);
    EXPECT_EQ(analytics(), (std::vector<std::string>{"zv_powerup_purchased_12", "zv_powerup_purchased_3"}));
    EXPECT_EQ(server.count(kVerify), 2u);
    // Each call carried the stored entry and the session.
    const auto requests = server.requests(kVerify);
    EXPECT_EQ(memberNames(args(requests[0])), (std::vector<std::string>{"receipt", "sid"}));
    EXPECT_EQ(args(requests[0])["sid"].GetString(), zv::Session::getSid());
    // The purchase token travels to the server but must not appear in the log.
    expectNotLogged("tok-A");
}

TEST_F(IAPManagerTest, AReceiptAnsweredWithAnotherCodeIsDroppedForGood) {
    // The last argument limits the scripted answer to one call. Code 0 is a readable refusal, so
    // the receipt is finished even though nothing was granted.
    ASSERT_TRUE(server.replyResult(kVerify, R"({"status":{"code":0},"productId":"com.zevolant.powerups.12"})", 1));
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    deliver([](PurchaseObserver& o) { o.onSuccess(pack(12, receiptFor(12, "C"))); });
    ASSERT_TRUE(answered(kVerify, 1));
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(events["product.verified"], 0);
    // No verification succeeded, so the local profile was not filled and does not even have the
    // key.
    EXPECT_FALSE(models.playerProfile.getJSON().isKeySet("powerUps"));
    // The purchase is reported to analytics although the code was 0; it is the readable answer
    // that counts here, not a success.
    EXPECT_EQ(analytics(), std::vector<std::string>{"zv_powerup_purchased_12"});

    restartProcess();
    server.reset();
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    // The init after a restart sends whatever is pending, so no request means that the receipt is
    // really gone.
    EXPECT_TRUE(server.requests(kVerify).empty());
}

TEST_F(IAPManagerTest, AFailedVerificationKeepsTheReceiptAcrossARestartAndTheNextInitSendsIt) {
    // The server takes the receipt but its answer never arrives.
    ASSERT_TRUE(server.drop(kVerify));
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    deliver([](PurchaseObserver& o) { o.onSuccess(pack(30, receiptFor(30, "D"))); });
    // Waits for the logged failure and not for a number of requests, because the call may be sent
    // several times before it is given up.
    ASSERT_TRUE(waitFor([this] { return failedVerifications() == 1; }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    // The number of sends behind the first failure. It must grow after the second try, which
    // proves that a new call went out.
    const size_t tries = server.count(kVerify);
    EXPECT_GE(tries, 1u);
    const std::string kept = stored();
    rapidjson::Document pending;
    pending.Parse(kept.c_str());
    ASSERT_TRUE(pending.IsArray());
    ASSERT_EQ(pending.Size(), 1u);
    EXPECT_EQ(events["product.verified"], 0);
    // The failed call does not block the chain: a later one is sent.
    iap->verifyAllProducts();
    ASSERT_TRUE(waitFor([this] { return failedVerifications() == 2; }, std::chrono::seconds(60)));
    ASSERT_TRUE(settle());
    EXPECT_GT(server.count(kVerify), tries);
    EXPECT_EQ(stored(), kept);

    // Ends the dropping and clears the recorded requests, so the one receipt expected below can
    // come only from the new process.
    server.reset();
    restartProcess();
    EXPECT_EQ(stored(), kept);
    // The init alone sends the receipt; verifyAllProducts is not called in this process.
    initStore();
    ASSERT_TRUE(answered(kVerify, 1));
    EXPECT_EQ(sentReceipts(), std::vector<std::string>{zv::JSONStringify(pending[0]["receipt"])});
    // The server had verified it already: answered with code 0 and dropped;
    // the pack was counted once, in the server's profile.
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(events["product.verified"], 0);
    rapidjson::Document reports;
    reports.Parse(server.reports(zv::Session::getSid()).c_str());
    ASSERT_TRUE(reports.IsObject());
    // The receipt was sent at least three times, but the pack was added once: 3 + 30 = 33.
    EXPECT_EQ(reports["profile"]["powerUps"]["remove2"].GetInt(), 3 + 30);
}

TEST_F(IAPManagerTest, ARestoredPurchaseIsStoredAndVerifiedLikeANewOne) {
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    deliver([](PurchaseObserver& o) { o.onRestored(pack(3, receiptFor(3, "E"))); });
    ASSERT_TRUE(answered(kVerify, 1));
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(events["product.verified"], 1);
    EXPECT_EQ(powerUps("copyCat"), 3 + 3);
}

TEST_F(IAPManagerTest, AReceiptThatIsNotJsonIsStoredWithThePriceAlone) {
    // The hold leaves the entry in the setting long enough to be read. Once answered, it would be
    // gone.
    ASSERT_TRUE(server.hold(kVerify));
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    deliver([](PurchaseObserver& o) { o.onSuccess(pack(12, "not a receipt")); });
    ASSERT_TRUE(waitForRequests(kVerify, 1));
    rapidjson::Document pending;
    pending.Parse(stored().c_str());
    ASSERT_TRUE(pending.IsArray() && pending.Size() == 1);
    // The store's text is lost because it cannot be parsed, but the entry is still made and takes
    // the normal path to the server.
    EXPECT_EQ(memberNames(pending[0]["receipt"]), (std::vector<std::string>{"priceValue", "currencyCode"}));
    server.release(kVerify);
    ASSERT_TRUE(answered(kVerify, 1));
    // The server knows no product for it: dropped, nothing raised.
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(events["product.verified"], 0);
}

TEST_F(IAPManagerTest, AStoredSettingThatIsNotAnArrayHoldsNoReceipts) {
    // Valid JSON of the wrong kind. It is treated as an empty list, and the store still opens.
    engine::UserDefault::getInstance()->setStringForKey(IAPManager::kPendingKey, R"({"receipt":{}})");
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    EXPECT_EQ(storeDone, 1);
    EXPECT_TRUE(server.requests(kVerify).empty());
    EXPECT_EQ(iap->pendingReceipts().size(), 0);
}

TEST_F(IAPManagerTest, AStoreFailureShowsTheMessageBoxAndStoresNothing) {
    // The message box needs the app screen in the scene, and the frames run below give it time to
    // appear.
    scene()->addChild(zv::AppScreenCtrl::getInstance()->get());
    zv::NativeAlert::installJavaCallback();
    // The handler answers with an id for the alert. The dismissal below passes the same id back,
    // so that it reaches this alert.
    java.handle(platform::java::kNativeAlertClass, "showNativeAlert",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
                "Ljava/lang/String;",
                [](const platform::JavaArgs&) { return platform::JavaValue::string("store-alert"); });
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    deliver([](PurchaseObserver& o) { o.onFailure(pack(12), "billing unavailable"); });
    frames(2);
    const auto shown = java.calls("showNativeAlert");
    ASSERT_EQ(shown.size(), 1u);
    std::vector<std::string> texts;
    for (const auto& arg : shown[0].args) texts.push_back(arg.asString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Error", "Cannot connect to Play Store.", "Ok", "", ""}));
    // Empty rather than "[]": a failed purchase does not touch the setting at all.
    EXPECT_EQ(stored(), "");
    platform::alertDidDismiss(platform::JavaValue::string("store-alert"), -1);
    // The callback handlers and the screen controller are shared by the whole process, so they are
    // cleaned up here to keep them from the next test.
    platform::clearJavaCallbackHandlers();
    zv::AppScreenCtrl::getInstance()->get()->removeFromParent();
    zv::AppScreenCtrl::resetForTesting();
    frames(1);
}


// How a verification request ends without calling back, and what asks again.
enum class SilentEnd { Cancelled, DroppedBeforeTheServicesLoaded };
// RetryFromHome calls verifyAllProducts directly, while NextPurchase delivers order B, which has
// to wait behind the receipt left over from A.
enum class NextTrigger { RetryFromHome, NextPurchase };

// One way for a verification to end in silence, what starts the chain again, and the totals
// expected after that. An order named twice was sent twice.
struct SilentEndRow {
    const char* name;
    SilentEnd end;
    NextTrigger next;
    std::vector<const char*> sentOrders;  // the orders each verification carried
    int verifiedEvents;
    int packsOnServer;  // the power-ups the server's profile gained
};

void PrintTo(const SilentEndRow& row, std::ostream* out) { *out << row.name; }

// The first row in numbers: A is counted by the server before the cancel, which gives 12, and its
// resend raises no event. B adds 3 and raises the single event, so the server has gained 15.
const SilentEndRow kSilentEndRows[] = {
    // The server had counted the cancelled one: the resend is answered with
    // code 0, and the new pack is verified behind it.
    {"CancelledThenTheNextPurchase", SilentEnd::Cancelled, NextTrigger::NextPurchase, {"A", "A", "B"}, 1, 12 + 3},
    {"CancelledThenTheRetryFromHome", SilentEnd::Cancelled, NextTrigger::RetryFromHome, {"A", "A"}, 0, 12},
    {"DroppedThenTheRetryFromHome", SilentEnd::DroppedBeforeTheServicesLoaded, NextTrigger::RetryFromHome, {"A"}, 1,
     12},
};

class IAPManagerSilentEndTest : public IAPManagerTest, public testing::WithParamInterface<SilentEndRow> {
protected:
    // Waits until the services are loaded again, because calls made earlier would be lost like the
    // one under test.
    void reloadServices() {
        bool loaded = false;
        api.init([&loaded](void*) { loaded = true; }, {});
        ASSERT_TRUE(waitFor([&] { return loaded; }, std::chrono::seconds(20)));
    }
};

TEST_P(IAPManagerSilentEndTest, AVerificationThatEndsWithoutAnAnswerLetsTheNextOneGo) {
    const SilentEndRow& row = GetParam();
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    if (row.end == SilentEnd::Cancelled) {
        // The server must have received the request before the cancel, otherwise it would not have
        // counted the pack and the resend would be answered differently.
        ASSERT_TRUE(server.hold(kVerify, 30, 1));
        deliver([](PurchaseObserver& o) { o.onSuccess(pack(12, receiptFor(12, "A"))); });
        ASSERT_TRUE(waitForRequests(kVerify, 1));
        // What a resetting resume or the back key during matching does.
        api.cancelAllCalls();
        ASSERT_TRUE(settle());
        pump();
        // Lets the held answer go after its call was cancelled; nobody is waiting for it any more.
        server.release(kVerify);
    } else {
        // A re-init: calls made before the descriptions are back go nowhere.
        api.forgetDescriptions();
        // The purchase falls between forgetting and reloading the descriptions, so its
        // verification never reaches the server. The later one is the first the server sees, and
        // it raises the event.
        deliver([](PurchaseObserver& o) { o.onSuccess(pack(12, receiptFor(12, "A"))); });
        reloadServices();
    }
    ASSERT_TRUE(settle());
    pump();
    // Neither a success nor a failure was reported. The manager therefore cannot rely on a
    // callback to learn that the call is over.
    EXPECT_EQ(events["product.verified"], 0);
    EXPECT_EQ(failedVerifications(), 0);

    if (row.next == NextTrigger::NextPurchase) {
        deliver([](PurchaseObserver& o) { o.onSuccess(pack(3, receiptFor(3, "B"))); });
    } else {
        iap->verifyAllProducts();
    }
    ASSERT_TRUE(answered(kVerify, row.sentOrders.size()));
    std::vector<std::string> expected;
    // Rebuilds each receipt the way the manager stores it, with the price and then the currency
    // added behind the store's own members. The order matters, because the comparison is made on
    // text.
    for (const char* order : row.sentOrders) {
        zv::ApiObject receipt;
        receipt.parseJSON(receiptFor(order[0] == 'A' ? 12 : 3, order));
        receipt["priceValue"] = static_cast<double>(pack(order[0] == 'A' ? 12 : 3).priceValue);
        receipt["currencyCode"] = "EUR";
        expected.push_back(receipt.getJSONString());
    }
    EXPECT_EQ(sentReceipts(), expected);
    EXPECT_EQ(stored(), "[]");
    EXPECT_EQ(events["product.verified"], row.verifiedEvents);
    rapidjson::Document reports;
    reports.Parse(server.reports(zv::Session::getSid()).c_str());
    ASSERT_TRUE(reports.IsObject());
    EXPECT_EQ(reports["profile"]["powerUps"]["remove2"].GetInt(), 3 + row.packsOnServer);
    // The local profile is filled by a successful verification. It then shows the server's total,
    // including a pack whose own answer was lost: 3 + 15 = 18 in the first row. Without an event
    // there is nothing local to read.
    if (row.verifiedEvents > 0) {
        EXPECT_EQ(powerUps("remove2"), 3 + row.packsOnServer);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, IAPManagerSilentEndTest, testing::ValuesIn(kSilentEndRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreadableAnswer {
    const char* name;
    const char* result;
    const char* shape;  // null: the answer carries a code, the receipt goes
};

void PrintTo(const UnreadableAnswer& row, std::ostream* out) { *out << row.name; }

// The rows go from the outside in: the kind of the answer, then its "status", then the "code". The
// last one is text that reads as a number and is accepted as code 0.
const UnreadableAnswer kUnreadableAnswers[] = {
    {"Null", "null", "the answer is null;"},
    {"AString", R"("verified")", "the answer is a string;"},
    {"AList", R"([{"status":{"code":1}}])", "the answer is a list;"},
    {"NoStatus", R"({"productId":"com.zevolant.powerups.12"})", R"(an object without "status")"},
    {"AStatusThatIsText", R"({"status":"1"})", R"("status" is not an object)"},
    {"AStatusWithoutCode", R"({"status":{},"productId":"com.zevolant.powerups.12"})", R"("status" has no "code")"},
    {"ACodeThatIsNoNumber", R"({"status":{"code":"yes"}})", R"("code" is not a number)"},
    {"ACodeAsNumericText", R"({"status":{"code":"0"},"productId":"com.zevolant.powerups.12"})", nullptr},
};

class IAPManagerUnreadableAnswerTest : public IAPManagerTest, public testing::WithParamInterface<UnreadableAnswer> {};

TEST_P(IAPManagerUnreadableAnswerTest, AnAnswerWithoutANumericCodeKeepsTheReceiptForTheNextTry) {
    const UnreadableAnswer& row = GetParam();
    // Decides the rest of the test: a row with a shape expects the receipt to stay, a row without
    // one expects it to go.
    const bool kept = row.shape != nullptr;
    // Scripted for one call, so that the second try gets the server's real answer.
    ASSERT_TRUE(server.replyResult(kVerify, row.result, 1));
    initStore();
    ASSERT_TRUE(answered("Purchases.getProductList", 1));
    deliver([](PurchaseObserver& o) { o.onSuccess(pack(12, receiptFor(12, "U"))); });
    ASSERT_TRUE(answered(kVerify, 1));
    EXPECT_EQ(events["product.verified"], 0);
    EXPECT_FALSE(models.playerProfile.getJSON().isKeySet("powerUps"));
    // Compared with `kept`, so the line must also be missing when the code could be read.
    EXPECT_EQ(log().contains("the receipt stays pending"), kept);
    if (kept) {
        EXPECT_TRUE(log().contains(row.shape)) << row.shape;
        // Analytics waits for a readable code. Reporting here would count the same purchase again
        // at the next try.
        EXPECT_TRUE(analytics().empty());
        rapidjson::Document pending;
        pending.Parse(stored().c_str());
        ASSERT_TRUE(pending.IsArray());
        ASSERT_EQ(pending.Size(), 1u);
        EXPECT_STREQ(pending[0]["receipt"]["orderId"].GetString(), "U");
    } else {
        EXPECT_EQ(stored(), "[]");
    }

    // The next try sends the same receipt and reads the server's own answer:
    // it had counted the pack at the first call, so code 0 lets it go.
    iap->verifyAllProducts();
    ASSERT_TRUE(settle());
    pump();
    // With the receipt gone, the extra verifyAllProducts has nothing to send and the count stays
    // at 1.
    EXPECT_EQ(server.count(kVerify), kept ? 2u : 1u);
    if (kept) {
        ASSERT_TRUE(answered(kVerify, 2));
        const auto sent = sentReceipts();
        // The unreadable answer must not have altered the stored entry, so both sends carry the
        // same text.
        EXPECT_EQ(sent.at(1), sent.at(0));
        EXPECT_EQ(stored(), "[]");
        rapidjson::Document reports;
        reports.Parse(server.reports(zv::Session::getSid()).c_str());
        ASSERT_TRUE(reports.IsObject());
        // Counted once over two sends: 3 + 12 = 15.
        EXPECT_EQ(reports["profile"]["powerUps"]["remove2"].GetInt(), 3 + 12);
    }
    expectNotLogged("tok-U");
}

INSTANTIATE_TEST_SUITE_P(Rows, IAPManagerUnreadableAnswerTest, testing::ValuesIn(kUnreadableAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
