/*
 * Tests the power-up shop with a fake server, fake purchases and fake Java alerts: its packs,
 * notice, menu mark, guest alert and counts. Player data travels by patching the session on the
 * server and then calling loadProfile(), while store products go straight to IAPManager through
 * arrive(). Tests move between screens with go() and answer alerts by their number. IAPManager,
 * DataStore and the Java callback handlers are shared by the whole process, so SetUp and TearDown
 * reset the products and TearDown clears the handlers.
 */
#include "../MenuScreensFixture.h"

#include "account/purchases/IAPManager.h"
#include "core/config/DataStore.h"
#include "core/native/NativeAlert.h"
#include "menus/PowerUpShopScreenScenario.h"
#include "menus/PowerUpShopScreenView.h"
#include "platform/JavaCallbacks.h"
#include "ui/BottomMenu.h"
#include "support/FakePurchases.h"
#include "ui/AvatarFrame.h"
#include "ui/buttons/Badge.h"
#include "ui/buttons/Notice.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "app/root/AppScreenView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::PurchaseProduct;
using zv::PowerUpShopScreenScenario;

// The JNI signature of a method taking five strings and returning one. The handler is registered
// under name and signature together, so it has to match the call exactly.
constexpr const char* kShowAlert =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

std::vector<PurchaseProduct> products(size_t count) {
    // Listed out of order: the manager sorts them by the number ending each id.
    const std::vector<PurchaseProduct> all = {
        {"pack.thirty", "zv.powerups.30", 9.99f, "USD", ""},
        {"pack.three", "zv.powerups.3", 0.99f, "USD", ""},
        {"pack.three.hundred", "zv.powerups.300", 49.5f, "USD", ""},
        {"pack.twelve", "zv.powerups.12", 2.49f, "USD", ""},
    };
    // Each row holds indexes into the list above, for 0, 1, 3 and 4 products in turn. Counts 3 and
    // 4 are therefore mapped to rows 2 and 3, while 0 and 1 are their own row; three products
    // means all but the pack of 300.
    const std::vector<std::vector<size_t>> picks = {{}, {1}, {0, 1, 3}, {0, 1, 2, 3}};
    std::vector<PurchaseProduct> list;
    for (size_t i : picks.at(count == 4 ? 3 : count == 3 ? 2 : count)) list.push_back(all[i]);
    return list;
}

// The shop reached from home by a registered player with 4, 5 and 6
// power-ups; the store's products arrive when a test says so.
class PowerUpShopScreenTest : public menus_test::MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        zv::IAPManager::getInstance()->resetProductsForTests();
        zv::DataStore::getInstance()->reload();
        zv::NativeAlert::installJavaCallback();
        java.handle(platform::java::kNativeAlertClass, "showNativeAlert", kShowAlert,
                    [this](const platform::JavaArgs& args) {
                        // Keeps the second argument, the text the guest test compares. The id is
                        // made after the push, so the first alert is "shop-alert-1", the form
                        // answerAlert() rebuilds from its number.
                        alerts.push_back(args[1].asString());
                        return platform::JavaValue::string("shop-alert-" + std::to_string(alerts.size()));
                    });
        java.answer(platform::java::kNativeAlertClass, "dismissNativeAlert", "()V");
        // This changes the server's copy alone; the models see the new level and counts once
        // loadProfile() has fetched them.
        ASSERT_TRUE(server.patchSession(sid, R"({"profile":{"authLevel":2,"powerUps":{"copyCat":4,"remove2":5,"doubleDown":6}}})"));
        loadProfile();
    }
    void TearDown() override {
        zv::IAPManager::getInstance()->resetProductsForTests();
        platform::clearJavaCallbackHandlers();
        MenuScreensFixture::TearDown();
    }
    void loadProfile() {
        bool loaded = false;
        models->playerProfile.load([&loaded](void*) { loaded = true; }, nullptr);
        // A failed assertion here ends just this helper, not the test that called it.
        ASSERT_TRUE(waitFor([&loaded] { return loaded; }, std::chrono::seconds(20)));
    }
    zv::PowerUpShopScreenView& view() { return root->getViews().powerUpShopScreenView; }
    const zv::PowerUpShopScreenView::ProductButton& pack(size_t i) { return view().getProductButtons().at(i); }
    bool marked() {
        zv::BottomMenu* menu = root->getViews().footerView.getBottomMenu();
        // Also false when the footer has no bottom menu.
        return menu && menu->hasNotificationExclamationMark(PowerUpShopScreenScenario::kShopButton);
    }
    static void arrive(const std::vector<PurchaseProduct>& list) {
        zv::IAPManager::getInstance()->onProductRequestSuccess(list);
    }
    void answerAlert(int number, int buttonCode) {
        // The number starts at 1 and must belong to an alert already shown. The time that follows
        // lets the transition started by the answer finish before current() is read.
        platform::alertDidDismiss(platform::JavaValue::string("shop-alert-" + std::to_string(number)), buttonCode);
        advance(1.5);
    }
    void closeNotice() {
        // Inside the bubble's close strip, as the notice measures it.
        zv::Notice* notice = view().getNotice();
        const engine::Rect box = notice->getBoundingBox();
        // For an unscaled notice 300 wide and 200 high the point lies 120 + 30 = 150 from the left
        // edge and 50 from the bottom. The content width is unscaled and the box is scaled, so the
        // two parts differ once the notice has a scale.
        const engine::Vec2 inStrip(box.origin.x + 0.4f * notice->getContentSize().width + 0.1f * box.size.width,
                                   box.origin.y + 0.25f * box.size.height);
        tap(notice->getParent()->convertToWorldSpace(inStrip));
        advance(0.6);
    }

    testing_support::FakePurchases purchases;
    std::vector<std::string> alerts;
};

TEST_F(PowerUpShopScreenTest, PacksFollowTheStoresProductsAndATapBuysThePackAtThatPlace) {
    struct Case {
        size_t count;
        std::vector<std::string> badges;  // of the packs shown
        std::vector<std::string> prices;
    } cases[] = {
        {0, {}, {}},
        {1, {"3"}, {"0.99 USD"}},
        {3, {"3", "12", "30"}, {"0.99 USD", "2.49 USD", "9.99 USD"}},
        {4, {"3", "12", "30"}, {"0.99 USD", "2.49 USD", "9.99 USD"}},
    };
    // All cases run in one fixture: the products are delivered before the shop opens, and each
    // round ends at home so that the next one is a fresh arrival. With four products the three
    // places stay as they were, and the pack of 300 is not shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        arrive(products(c.count));
        ASSERT_TRUE(go("PowerUpShopScreenState"));
        EXPECT_EQ(view().getRemove2Badge()->getText()->getString(), "5");
        EXPECT_EQ(view().getCopyCatBadge()->getText()->getString(), "4");
        EXPECT_EQ(view().getDoubleDownBadge()->getText()->getString(), "6");
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const bool shown = i < c.badges.size();
            EXPECT_EQ(pack(i).frame->isVisible(), shown);
            EXPECT_EQ(pack(i).frame->isEnabled(), shown);
            EXPECT_EQ(pack(i).badge->isVisible(), shown);
            EXPECT_EQ(pack(i).price->isVisible(), shown);
            if (!shown) continue;
            EXPECT_EQ(pack(i).badge->getText()->getString(), c.badges[i]);
            EXPECT_EQ(pack(i).price->getString(), c.prices[i]);
        }
        if (c.count == 3) {
            EXPECT_FALSE(screenshot("shop-three-packs").empty());
        }
        purchases.clearCalls();
        // Taps all three places, hidden ones included. The purchases must then be exactly the
        // first names in sorted order, so one product allows just "pack.three".
        for (size_t i = 0; i < 3; ++i) tap(pack(i).frame->getPosition());
        std::vector<std::string> bought;
        for (const auto& call : purchases.calls("purchase")) bought.push_back(call.args.at(0));
        const std::vector<std::string> names = {"pack.three", "pack.twelve", "pack.thirty"};
        EXPECT_EQ(bought, std::vector<std::string>(names.begin(), names.begin() + c.badges.size()));
        ASSERT_TRUE(go("HomeScreenState"));
    }
}

TEST_F(PowerUpShopScreenTest, TheDotsCycleUntilTheProductsArriveWhileTheShopIsShown) {
    // No products have been delivered, so the shop opens in its loading state. The samples are
    // half a second apart, and five of them show the three-step cycle starting over.
    ASSERT_TRUE(go("PowerUpShopScreenState", 0.6));
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(pack(1).price->getString());
        advance(0.5);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", ".", ".."}));
    EXPECT_FALSE(pack(0).frame->isEnabled());
    EXPECT_FALSE(screenshot("shop-loading").empty());
    tap(pack(0).frame->getPosition());
    EXPECT_EQ(purchases.count("purchase"), 0u);
    arrive(products(3));
    EXPECT_EQ(pack(1).price->getString(), "2.49 USD");
    // Another second would be time for two more steps of the dots; the price staying put shows
    // that they have stopped.
    advance(1.0);
    EXPECT_EQ(pack(1).price->getString(), "2.49 USD");
    EXPECT_TRUE(pack(0).frame->isEnabled());
}

TEST_F(PowerUpShopScreenTest, TheNoticeShowsUntilClosedOnceAlsoAfterARestart) {
    publish("app.init.ended");
    pump();
    EXPECT_TRUE(marked());
    ASSERT_TRUE(go("PowerUpShopScreenState"));
    EXPECT_FALSE(marked());
    zv::Notice* notice = view().getNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->getPosition(), view().getNoticeShownPosition());
    EXPECT_FALSE(screenshot("shop-notice").empty());
    closeNotice();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(screenshot("shop-notice-closed").empty());
    EXPECT_EQ(zv::DataStore::getInstance()->getItem(PowerUpShopScreenScenario::kNoticeShownKey, "0"), "1");

    // A new run reads the stored item.
    ASSERT_TRUE(go("HomeScreenState"));
    // Imitates a restart: stored items are read again, the app is built anew and the profile
    // reloaded. The notice is then fetched through view() again, as the earlier pointer belongs to
    // the former view.
    zv::DataStore::getInstance()->reload();
    build(api);
    loadProfile();
    publish("app.init.ended");
    pump();
    EXPECT_FALSE(marked());
    ASSERT_TRUE(go("PowerUpShopScreenState"));
    EXPECT_FALSE(view().getNotice()->isVisible());
}

TEST_F(PowerUpShopScreenTest, NoMarkForGuestsOrPlayersWithoutPowerUps) {
    const char* patches[] = {R"({"profile":{"authLevel":0}})",
                             R"({"profile":{"authLevel":2,"zvModifiers":["withoutPowerups"]}})"};
    for (const char* patch : patches) {
        SCOPED_TRACE(patch);
        ASSERT_TRUE(server.patchSession(sid, patch));
        loadProfile();
        publish("auth.login");
        pump();
        EXPECT_FALSE(marked());
    }
}

TEST_F(PowerUpShopScreenTest, AGuestIsAskedToLogInAndEachAnswerLeadsOn) {
    ASSERT_TRUE(server.patchSession(sid, R"({"profile":{"authLevel":0}})"));
    loadProfile();
    struct Case {
        int buttonCode;
        const char* to;
    } cases[] = {{-2, "HomeScreenState"}, {-1, "LogInScreenState"}};
    // Alerts add up over both cases, so this is at once the expected total and the number of the
    // alert to answer.
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(go("PowerUpShopScreenState"));
        ASSERT_EQ(alerts.size(), static_cast<size_t>(++shown));
        EXPECT_EQ(alerts.back(), "Please sign up or log in to see/buy Power-Ups.");
        if (shown == 1) {
            EXPECT_FALSE(screenshot("shop-guest").empty());
        }
        answerAlert(shown, c.buttonCode);
        EXPECT_EQ(current(), c.to);
        if (current() != "HomeScreenState") {
            ASSERT_TRUE(go("HomeScreenState"));
        }
    }
}

TEST_F(PowerUpShopScreenTest, AVerifiedPurchaseRefreshesTheCounts) {
    ASSERT_TRUE(go("PowerUpShopScreenState"));
    models->playerProfile.setRemove2Count(8);
    models->playerProfile.setCopyCatCount(9);
    models->playerProfile.setDoubleDownCount(10);
    // The setters alone are not expected to touch the badges; this event makes the view read the
    // counts. The checks follow without a pump, so the refresh has to happen during the publish
    // itself.
    publish("product.verified");
    EXPECT_EQ(view().getRemove2Badge()->getText()->getString(), "8");
    EXPECT_EQ(view().getCopyCatBadge()->getText()->getString(), "9");
    EXPECT_EQ(view().getDoubleDownBadge()->getText()->getString(), "10");
}

}  // namespace

namespace {

// The shown notice hangs from the header's lower edge: the logo, drawn over
// it, hides none of its text.
TEST_F(PowerUpShopScreenTest, TheShownNoticeStandsClearOfTheHeaderLogo) {
    publish("app.init.ended");
    pump();
    ASSERT_TRUE(go("PowerUpShopScreenState"));
    zv::Notice* notice = view().getNotice();
    ASSERT_TRUE(notice->isVisible());
    const engine::Sprite* logo = root->getViews().headerView.getLogo();
    ASSERT_NE(logo, nullptr);
    // A bounding box has its origin at the lower left, in the parent's space, so this is the
    // logo's lower edge in world coordinates.
    const float logoBottom = logo->getParent()->convertToWorldSpace(logo->getBoundingBox().origin).y;
    // The picture is centred on the notice's origin.
    const engine::Sprite* picture = notice->getImage();
    // Here the point is in the picture's own space, where its upper edge is at the full content
    // height, so the picture converts it itself.
    const float noticeTop = picture->convertToWorldSpace(engine::Vec2(0, picture->getContentSize().height)).y;
    EXPECT_NEAR(noticeTop, logoBottom, 1.0f);
    // Tightens the upper side of the tolerance: with the logo's edge at 900 the notice may begin
    // anywhere from 899 to 900.5.
    EXPECT_LE(noticeTop, logoBottom + 0.5f);
}

}  // namespace
