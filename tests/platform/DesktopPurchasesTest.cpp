/*
 * Puts DesktopPurchases behind PurchaseService and checks how it reads the product configuration
 * and how purchases and restores end. init() passes a JSON text to the plug-in, which keeps the
 * products; later requests name a product and are answered through the recording observer when
 * step() runs a frame. The list has to be loaded before a purchase or restore can succeed, and
 * ready() does this for the tests. The service holds both observer and plug-in, so the fixture
 * removes them at its end.
 */
#include "RecordingObservers.h"

#include "engine/base/Clock.h"
#include "platform/desktop/DesktopPurchases.h"
#include "platform/purchases/PurchaseService.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cctype>
#include <memory>
#include <thread>

namespace {

using platform::DesktopPurchases;
using platform::PurchaseProduct;
using platform::PurchaseService;
using platform_tests::RecordingPurchaseObserver;
using Outcome = DesktopPurchases::Outcome;

const char* const kConfiguration = R"({"products": [
    {"name": "pack12", "id": "com.zevolant.powerups.12", "priceValue": 1.99, "currencyCode": "EUR"},
    {"name": "pack3", "id": "com.zevolant.powerups.3", "priceValue": 0.5, "currencyCode": "USD"}
]})";

class DesktopPurchasesTest : public testing_support::EngineFixture {
protected:
    // The service gets a plain pointer to a member, which the destructor takes back before that
    // member ends.
    DesktopPurchasesTest() { PurchaseService::setObserver(&observer); }
    ~DesktopPurchasesTest() override {
        PurchaseService::setObserver(nullptr);
        PurchaseService::install(nullptr);
    }

    std::shared_ptr<DesktopPurchases> install(DesktopPurchases::Settings settings = DesktopPurchases::Settings()) {
        auto plugin = std::make_shared<DesktopPurchases>(std::move(settings));
        PurchaseService::install(plugin);
        return plugin;
    }
    // Init with the configuration and its answers delivered.
    void ready() {
        // A plug-in must already be installed. The answers to init() are then cleared away, so a
        // test sees just those to its own requests.
        PurchaseService::init(kConfiguration);
        step();
        observer.clear();
    }

    RecordingPurchaseObserver observer;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(DesktopPurchasesTest, TheProductsOfTheConfigurationArriveAFrameLater) {
    install();
    PurchaseService::init(kConfiguration);
    EXPECT_TRUE(observer.heard.empty());
    step();
    // The order matters: the game first hears that purchases work and then how many products there
    // are.
    EXPECT_EQ(observer.texts(), (std::vector<std::string>{"onInitialized(true)", "onProductRequestSuccess(2)"}));
    EXPECT_TRUE(observer.allOn(mainThread));
    // Prices are kept as floats, so 1.99 of the JSON has to be compared with 1.99f and not with
    // the double.
    EXPECT_EQ(observer.products, (std::vector<PurchaseProduct>{{"pack12", "com.zevolant.powerups.12", 1.99f, "EUR", ""},
                                                               {"pack3", "com.zevolant.powerups.3", 0.5f, "USD", ""}}));
}

TEST_F(DesktopPurchasesTest, EntriesLackingAFieldAreLeftOutAndATextThatIsNoProductListInitialisesNothing) {
    // A faulty entry costs only itself. A missing name, a missing price, a price below zero, an
    // empty id and a value that is no object are each left out, and one of six products remains.
    auto parsed = DesktopPurchases::parseConfiguration(R"({"products": [
        {"name": "ok", "id": "p.1", "priceValue": 1, "currencyCode": "EUR"},
        {"id": "p.2", "priceValue": 1, "currencyCode": "EUR"},
        {"name": "noprice", "id": "p.3", "currencyCode": "EUR"},
        {"name": "negative", "id": "p.4", "priceValue": -1, "currencyCode": "EUR"},
        {"name": "emptyid", "id": "", "priceValue": 1, "currencyCode": "EUR"},
        "not an object"]})");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ(parsed->front().name, "ok");
    // Entries are counted from 0 in the log: product 1 is the one without a name, and product 5 is
    // the plain string at the end.
    EXPECT_TRUE(log().contains("product 1 of the configuration lacks"));
    EXPECT_TRUE(log().contains("product 5 of the configuration lacks"));

    install();
    // Here the text as a whole fails: it is no JSON, its top is not an object, or "products" is
    // missing or not an array. The answer is a lone onInitialized(false), with no word about a
    // product request.
    for (const char* bad : {"", "not json", "[]", "{\"products\": {}}", "{}"}) {
        observer.clear();
        PurchaseService::init(bad);
        step();
        EXPECT_EQ(observer.texts(), std::vector<std::string>{"onInitialized(false)"}) << bad;
    }
    EXPECT_TRUE(log().contains("the configuration is not a product list; not initialised"));
}

TEST_F(DesktopPurchasesTest, TheProductListFailsAsOftenAsTheSettingsSayThenArrives) {
    DesktopPurchases::Settings settings;
    // The failures are counted down across calls of init() on the same plug-in: the first two
    // attempts fail and the third gets the list.
    settings.productListFailures = 2;
    install(settings);
    std::vector<std::string> heard;
    for (int attempt = 0; attempt < 3; ++attempt) {
        PurchaseService::init(kConfiguration);
        step();
        // The observer is not cleared between attempts, so the last text is taken; the result of
        // the list request comes after the other answers of the same frame.
        heard.push_back(observer.texts().back());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"onProductRequestFailure(The product list is not available.)",
                                               "onProductRequestFailure(The product list is not available.)",
                                               "onProductRequestSuccess(2)"}));
}

TEST_F(DesktopPurchasesTest, APurchaseEndsAFrameLaterAsTheSettingsSay) {
    struct Case {
        Outcome outcome;
        std::string heard;
    };
    const std::vector<Case> cases = {{Outcome::Success, "onSuccess(pack3)"},
                                     {Outcome::Failure, "onFailure(pack3, Card declined)"},
                                     {Outcome::Cancel, "onCanceled(pack3)"},
                                     {Outcome::Deferred, "onDeferred(pack3)"}};
    // The list is loaded once for all four outcomes. Changing the settings in the loop must not
    // lose it, or the later purchases would fail as asked too early.
    auto plugin = install();
    ready();
    for (const auto& c : cases) {
        DesktopPurchases::Settings settings;
        settings.outcome = c.outcome;
        settings.failureMessage = "Card declined";
        plugin->setSettings(settings);
        observer.clear();
        observer.given.clear();
        PurchaseService::purchase("pack3");
        EXPECT_TRUE(observer.heard.empty()) << c.heard;
        step();
        EXPECT_EQ(observer.texts(), std::vector<std::string>{c.heard});
        EXPECT_TRUE(observer.allOn(mainThread));
        ASSERT_EQ(observer.given.size(), 1u);
        EXPECT_EQ(observer.given[0].id, "com.zevolant.powerups.3");
        // 0.5 has an exact binary form, so comparing floats for equality is sound here.
        EXPECT_EQ(observer.given[0].priceValue, 0.5f);
        EXPECT_EQ(observer.given[0].currencyCode, "USD");
        // The receipt is there for a success and empty in the other three cases. A deferred
        // purchase has none either, so it must not be taken as paid.
        EXPECT_EQ(observer.given[0].receipt.empty(), c.outcome != Outcome::Success) << c.heard;
    }
}

TEST_F(DesktopPurchasesTest, ASuccessCarriesAReceiptWithOrderProductTokenAndTimeThatNoLogShows) {
    auto plugin = install();
    // With debug on, the search of the log at the end covers what is written in that mode too.
    PurchaseService::setDebug(true);
    ready();
    // Read before the purchases and compared for equality below, so the engine's clock must give
    // the same reading when the receipt takes its time.
    const uint64_t bought = engine::Clock::nowMillis();
    // The same product is bought twice before a frame runs. Both requests have to be answered,
    // with different order ids and tokens even though product and time are equal.
    PurchaseService::purchase("pack12");
    PurchaseService::purchase("pack12");
    step();
    ASSERT_EQ(observer.given.size(), 2u);

    std::vector<std::string> orders, tokens;
    for (const auto& product : observer.given) {
        rapidjson::Document receipt;
        receipt.Parse(product.receipt.c_str());
        // Stops the test on a receipt that is not a JSON object, since RapidJSON's member access
        // below requires one.
        ASSERT_TRUE(receipt.IsObject()) << product.receipt;
        // Exactly the four fields checked here, so a field added to the receipt makes this fail.
        EXPECT_EQ(receipt.MemberCount(), 4u);
        ASSERT_TRUE(receipt["orderId"].IsString());
        ASSERT_TRUE(receipt["purchaseToken"].IsString());
        EXPECT_EQ(std::string(receipt["productId"].GetString()), "com.zevolant.powerups.12");
        ASSERT_TRUE(receipt["purchaseTime"].IsUint64());
        EXPECT_EQ(receipt["purchaseTime"].GetUint64(), bought);
        const std::string token = receipt["purchaseToken"].GetString();
        EXPECT_EQ(token.size(), 40u);
        // isxdigit is undefined for negative values other than EOF, and char may be signed, hence
        // the cast.
        for (char c : token) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << token;
        orders.push_back(receipt["orderId"].GetString());
        tokens.push_back(token);
    }
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_TRUE(log().contains("desktop purchases: purchase of pack12: success"));
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.find(tokens[0]), std::string::npos) << line;
        EXPECT_EQ(line.find(tokens[1]), std::string::npos) << line;
        // The key is searched for as well as the two tokens, so a receipt logged as a whole would
        // be noticed too.
        EXPECT_EQ(line.find("purchaseToken"), std::string::npos) << line;
    }
}

TEST_F(DesktopPurchasesTest, SwitchesAreKept) {
    auto plugin = install();
    // Both switches start off. They are set through the service and read from the plug-in, which
    // shows that the service passes them on.
    EXPECT_FALSE(plugin->userSideVerification());
    EXPECT_FALSE(plugin->debug());
    PurchaseService::setUserSideVerification(true);
    PurchaseService::setDebug(true);
    EXPECT_TRUE(plugin->userSideVerification());
    EXPECT_TRUE(plugin->debug());
}

TEST_F(DesktopPurchasesTest, AnUnknownProductOrOneAskedBeforeTheListFails) {
    install();
    PurchaseService::purchase("pack3");
    step();
    // Before the list is loaded, the reason given is the missing list and not an unknown product,
    // even for a name that the configuration does hold.
    EXPECT_EQ(observer.texts(), std::vector<std::string>{"onFailure(pack3, The product list has not been loaded.)"});
    ready();
    PurchaseService::purchase("pack999");
    step();
    EXPECT_EQ(observer.texts(), std::vector<std::string>{"onFailure(pack999, No product is called so.)"});
}

TEST_F(DesktopPurchasesTest, RestoreGivesBackTheSettingsProductsWithNewReceiptsThenCompletes) {
    DesktopPurchases::Settings settings;
    // A name that is not in the list stands between two good ones, to show that it is passed over
    // and does not end the restore.
    settings.restored = {"pack3", "unknown", "pack12"};
    install(settings);
    PurchaseService::restore();
    step();
    // Too early, so the restore completes with false and no product is given back, though the
    // settings name some.
    EXPECT_EQ(observer.texts(), std::vector<std::string>{"onRestoreComplete(false, The product list has not been loaded.)"});
    ready();
    PurchaseService::restore();
    step();
    // The products come in the order of the settings and the completion comes last, so the game
    // can treat it as the end. On success its message is empty.
    EXPECT_EQ(observer.texts(),
              (std::vector<std::string>{"onRestored(pack3)", "onRestored(pack12)", "onRestoreComplete(true, )"}));
    // A restored product carries a receipt just as a bought one does, although nothing was
    // purchased in this test.
    for (const auto& product : observer.given) EXPECT_FALSE(product.receipt.empty());
    EXPECT_TRUE(log().contains("restored product unknown is not in the product list"));
}

}  // namespace
